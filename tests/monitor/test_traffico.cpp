/*
 * Tests the traffic recorder RegistroTraffico and its Traffico window on a FakeLink. Bytes are
 * recorded only while a window is open or a log file is set. Each chunk is kept as a Voce with its
 * direction, transport and bytes, within a bound on the number of chunks and a bound on the bytes.
 * FormaTraffico::byte renders bytes visibly, with control marks, telnet names or hex. The window
 * redraws the kept chunks on aggiorna, pause, hex mode and clear, and it saves through the
 * scripted dialogs. The log file is offered only as an advanced function and rotates by size.
 */
#include "FakeLink.h"
#include "common/FunzioniAvanzate.h"
#include "link/FormaTraffico.h"
#include "link/RegistroTraffico.h"
#include "monitor/Traffico.h"
#include "monitor/ui_Traffico.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using Direzione = RegistroTraffico::Direzione;

// The traffic monitor: what the link records while the window is open (every
// byte, in order, with its direction and transport), how bytes are shown, the
// bound on the lines kept, saving, and the log file on disk.
class TestTraffico : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeLink> f;
    std::unique_ptr<Traffico> finestra;
    // Declared before funzioni, which is built from its path, so the folder exists when funzioni
    // is constructed.
    QTemporaryDir cartella;
    FunzioniAvanzate funzioni{cartella.path()};

    RegistroTraffico& registro() { return f->link.traffico(); }

    void apri()
    {
        finestra = std::make_unique<Traffico>(registro(), f->dialogs, funzioni);
        // The window does not delete itself on close, so the unique_ptr stays its only owner.
        finestra->setAttribute(Qt::WA_DeleteOnClose, false);
    }

    // The recorded chunks with consecutive chunks of one direction joined, as
    // "TX COM 1 V" lines: the order and the bytes, whatever the chunking.
    QStringList flusso() const
    {
        QStringList righe;
        // The empty-list check keeps the first chunk from joining anything, whatever this starting
        // direction is.
        Direzione ultima = Direzione::Inviati;
        for (const RegistroTraffico::Voce& v : f->link.traffico().voci()) {
            const QString testa =
                QString(v.direzione == Direzione::Inviati ? "TX " : "RX ") + v.trasporto + ' ';
            // Plain form, without telnet names or hex.
            const QString byte = FormaTraffico::byte(v.dati, false, false);
            // A chunk joins the previous line only for the same direction and the same transport.
            if (!righe.isEmpty() && v.direzione == ultima && righe.last().startsWith(testa))
                righe.last() += byte;
            else
                righe.append(testa + byte);
            ultima = v.direzione;
        }
        return righe;
    }

    QString mostrato() const { return finestra->finestra().txtTraffico->toPlainText(); }

private slots:
    // The port starts closed; tests that write to it directly open it first.
    void init() { f = std::make_unique<FakeLink>(FakeLink::Porta::MaiAperta); }
    void cleanup()
    {
        finestra.reset();
        f.reset();
    }

    void recordsExactlyWhatGoesOverTheWire()
    {
        apri();
        f->port.replyTo("V", "OK");
        f->port.replyTo("H 0,", "8,\r\n");
        f->port.replyTo("M,", "100,9");

        // Searching on COM 2 answers "V" with "OK" and returns 1.
        QCOMPARE(f->link.Cerca_Datalogger(2), 1);
        f->link.Invia_Comando("H", " 0,");
        // Only the first field is returned.
        QCOMPARE(f->link.Leggi_Risposta(), QString("8"));
        f->link.Invia_Comando("M", ",");
        QCOMPARE(f->link.Leggi_Risposta(), QString("100"));

        // The line end after "8," is never read as a field, but it came over
        // the wire and is shown.
        QCOMPARE(flusso(), (QStringList{"TX COM 2 V", "RX COM 2 OK", "TX COM 2 H·0,",
                                        "RX COM 2 8,<CR><LF>", "TX COM 2 M,", "RX COM 2 100,9"}));
        QByteArray inviati;
        for (const RegistroTraffico::Voce& v : registro().voci())
            if (v.direzione == Direzione::Inviati)
                inviati += v.dati;
        // Every byte sent is recorded, in order, with nothing added or left out.
        QCOMPARE(inviati, f->port.written());

        finestra->aggiorna();
        const QStringList righe = mostrato().split('\n');
        // One displayed line per kept chunk.
        QCOMPARE(righe.size(), int(registro().voci().size()));
        // A displayed line holds the right-aligned time in ms, the direction, the transport and
        // the bytes.
        QVERIFY2(righe.first().contains(QRegularExpression("^ +\\d+ ms  TX  COM 2   V$")),
                 qPrintable(righe.first()));
    }

    void nothingIsRecordedWithTheWindowClosed()
    {
        f->port.replyTo("V", "OK");
        f->link.Cerca_Datalogger(1);
        // With no window open, nothing is kept and recording is off.
        QVERIFY(registro().voci().empty());
        QVERIFY(!registro().attivo());

        // Opening and then closing a window turns recording off again.
        apri();
        finestra.reset();
        f->link.Invia_Comando("H", " 0,");
        QVERIFY(registro().voci().empty());
    }

    void bytesAreShownVisibly_data()
    {
        QTest::addColumn<QByteArray>("dati");
        QTest::addColumn<bool>("telnet");
        QTest::addColumn<bool>("esadecimale");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("plain reply") << QByteArray("12.5,-3,") << false << false << "12.5,-3,";
        QTest::newRow("line end") << QByteArray("OK\r\n") << false << false << "OK<CR><LF>";
        // Blanks show as a middle dot.
        QTest::newRow("blanks") << QByteArray(" 0, A") << false << false
                                << QString::fromUtf8("·0,·A");
        QTest::newRow("end of dump") << QByteArray("9,\x1a", 3) << false << false << "9,<SUB>";
        QTest::newRow("other control and high bytes")
            << QByteArray("\x00\x07\x7f\xb0", 4) << false << false << "<00><07><7F><B0>";
        // A literal '<' shows as <3C>, so the text cannot pass for a marker.
        QTest::newRow("a '<' cannot pass for a marker")
            << QByteArray("<CR>") << false << false << "<3C>CR>";
        // Without telnet, 255 is an ordinary byte shown in hex.
        QTest::newRow("255 on a serial line") << QByteArray("\xff") << false << false << "<FF>";
        QTest::newRow("telnet negotiation") << QByteArray("\xff\xfb\x01\xff\xfd\x03", 6) << true
                                            << false << "<IAC><WILL><01><IAC><DO><03>";
        QTest::newRow("telnet doubled IAC is data") << QByteArray("a\xff\xff"
                                                                  "b")
                                                    << true << false << "a<IAC><IAC>b";
        QTest::newRow("telnet subnegotiation")
            << QByteArray("\xff\xfa\x18\x00VT100\xff\xf0", 11) << true << false
            << "<IAC><SB><18><00>VT100<IAC><SE>";
        // Hex mode shows two-digit bytes separated by spaces.
        QTest::newRow("hex on demand") << QByteArray("V\r\x1a") << false << true << "56 0D 1A";
    }

    void bytesAreShownVisibly()
    {
        QFETCH(QByteArray, dati);
        QFETCH(bool, telnet);
        QFETCH(bool, esadecimale);
        QFETCH(QString, atteso);
        QCOMPARE(FormaTraffico::byte(dati, telnet, esadecimale), atteso);
    }

    void theLineBoundDropsTheOldest()
    {
        apri();
        // Keeps at most five chunks: of the eight sent, the three oldest are dropped, yet totale
        // still counts all eight.
        registro().impostaMassimo(5);
        f->port.open();
        for (int i = 0; i < 8; ++i)
            f->port.output(QByteArray::number(i));
        QCOMPARE(int(registro().voci().size()), 5);
        QCOMPARE(registro().voci().front().dati, QByteArray("3"));
        QCOMPARE(registro().totale(), 8);

        // Switching to hex redraws from what is kept: "3" shows as 33 and "7" as 37.
        finestra->finestra().chkEsadecimale->setChecked(true); // redraws from what is kept
        const QStringList righe = mostrato().split('\n');
        QCOMPARE(righe.size(), 5);
        QVERIFY(righe.first().endsWith("  33"));
        QVERIFY(righe.last().endsWith("  37"));
    }

    void theByteBoundDropsTheOldestOnScreenToo()
    {
        apri();
        // A bound of 10 bytes: AAAA and BBBB total 8 and fit, so two lines are shown.
        registro().impostaMassimo(100, 10);
        f->port.open();
        f->port.output("AAAA");
        f->port.output("BBBB");
        finestra->aggiorna();
        QCOMPARE(mostrato().count('\n'), 1);
        f->port.output("CCCC");
        // CCCC pushes out the oldest chunks, and the 20-byte chunk is kept alone even though it
        // exceeds the bound.
        f->port.output(QByteArray(20, 'D')); // alone beyond the bound: kept, the newest
        finestra->aggiorna();
        QCOMPARE(int(registro().voci().size()), 1);
        QCOMPARE(registro().voci().front().dati, QByteArray(20, 'D'));
        QCOMPARE(mostrato().count('\n'), 0);
        QVERIFY(mostrato().endsWith(QString(20, 'D')));
        // Adding EE would exceed the bound, so the D chunk goes from the registry and the screen.
        f->port.output("EE");
        finestra->aggiorna();
        QCOMPARE(int(registro().voci().size()), 1);
        QVERIFY(mostrato().endsWith("EE"));
        QVERIFY(!mostrato().contains('D'));
    }

    void pauseHoldsTheViewAndClearEmptiesIt()
    {
        apri();
        f->port.open();
        f->port.output("A");
        // Recording goes on while paused; the view only catches up, with both chunks, once the
        // pause is lifted.
        finestra->finestra().chkPausa->setChecked(true);
        f->port.output("B");
        finestra->aggiorna();
        QVERIFY(mostrato().isEmpty());
        finestra->finestra().chkPausa->setChecked(false);
        QCOMPARE(mostrato().count('\n'), 1);
        QVERIFY(mostrato().endsWith("B"));

        // Clearing empties both the view and the registry.
        finestra->Pulisci();
        QVERIFY(mostrato().isEmpty());
        QVERIFY(registro().voci().empty());
        f->port.output("C");
        finestra->aggiorna();
        QVERIFY(mostrato().endsWith("C"));
        QCOMPARE(mostrato().count('\n'), 0);
    }

    void findSelectsTheLine()
    {
        apri();
        f->port.open();
        f->port.output("PRIMA");
        f->port.output("SECONDA");
        finestra->aggiorna();
        finestra->finestra().txtTrova->setText("SECONDA");
        // A match selects its text, and a miss returns false with a status message.
        QVERIFY(finestra->Trova());
        QCOMPARE(finestra->finestra().txtTraffico->textCursor().selectedText(), QString("SECONDA"));
        finestra->finestra().txtTrova->setText("TERZA");
        QVERIFY(!finestra->Trova());
        QVERIFY(finestra->finestra().lblStato->text().contains("non trovato"));
    }

    void savingWritesEveryLine()
    {
        apri();
        f->port.setCommPort(3);
        f->port.open();
        f->port.output("V");
        // The fed bytes are recorded as received once input() reads them.
        f->port.feed("OK\r");
        f->port.input();
        const QString percorso = cartella.filePath("traffico.txt");
        f->dialogs.saveNext(percorso);
        finestra->Salva();

        QFile file(percorso);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> righe = file.readAll().split('\n');
        // Lines end in CRLF, so splitting on '\n' leaves a '\r' on each line and an empty part at
        // the end.
        QCOMPARE(righe.size(), 3); // two lines and the end
        QVERIFY(righe[0].endsWith("TX  COM 3   V\r"));
        QVERIFY(righe[1].endsWith("RX  COM 3   OK<CR>\r"));
        QVERIFY(f->dialogs.boxes().isEmpty());

        // A long chunk shows its start on screen; the file holds it whole.
        f->port.output(QByteArray(300, 'x'));
        finestra->aggiorna();
        // The screen shows the first 256 bytes and the count of the rest: 300 - 256 = 44.
        QVERIFY(mostrato().endsWith(QString(256, 'x') + QString::fromUtf8(" … (+44 byte)")));
        f->dialogs.saveNext(percorso);
        finestra->Salva();
        QFile di_nuovo(percorso);
        QVERIFY(di_nuovo.open(QIODevice::ReadOnly));
        QVERIFY(di_nuovo.readAll().endsWith(QByteArray(300, 'x') + "\r\n"));

        // Saving into a folder that does not exist fails with one message box.
        f->dialogs.saveNext(cartella.filePath("manca/traffico.txt"));
        finestra->Salva();
        QCOMPARE(f->dialogs.boxes().size(), 1);
        QVERIFY(f->dialogs.boxes().first().text.startsWith("Impossibile salvare il file "));
    }

    void logFileOptionIsAnAdvancedFunction()
    {
        apri();
        // The log-file frame appears only once advanced functions are turned on.
        QVERIFY(finestra->finestra().FrameFile->isHidden());
        funzioni.imposta(true);
        QVERIFY(!finestra->finestra().FrameFile->isHidden());

        finestra->finestra().txtCartellaFile->setText(cartella.filePath("manca"));
        // A missing folder leaves the box unchecked, shows a message, and writes no log.
        finestra->finestra().chkFile->click();
        QVERIFY(!finestra->finestra().chkFile->isChecked());
        QCOMPARE(f->dialogs.boxes().size(), 1);
        QVERIFY(!registro().suFile());

        finestra->finestra().txtCartellaFile->setText(cartella.path());
        finestra->finestra().chkFile->click();
        QVERIFY(registro().suFile());
        // The log goes on once the window is closed.
        finestra.reset();
        f->port.setCommPort(3);
        f->port.open();
        f->port.output("V");
        // The log is named traffico.log in the chosen folder.
        QFile log(QDir(cartella.path()).filePath("traffico.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().endsWith("TX  COM 3   V\r\n"));
    }

    void logFileIsRotatedBySize()
    {
        // A 200-byte limit; setting the file alone turns recording on, with no window open.
        QVERIFY(registro().impostaFile(cartella.path(), 200));
        QVERIFY(registro().attivo());
        f->port.open();
        // Twenty chunks of 20 bytes each, using the letters a to t.
        for (int i = 0; i < 20; ++i)
            f->port.output(QByteArray(20, 'a' + char(i)));
        // Written without a window open, and nothing kept in memory.
        QVERIFY(registro().voci().empty());

        QDir dir(cartella.path());
        // Sorted by name, the full files rotate to numbered names while traffico.log holds the
        // newest bytes.
        const QStringList file = dir.entryList({"traffico*.log"}, QDir::Files, QDir::Name);
        QCOMPARE(file, (QStringList{"traffico.1.log", "traffico.2.log", "traffico.3.log",
                                    "traffico.log"}));
        for (const QString& nome : file)
            QVERIFY(QFileInfo(dir.filePath(nome)).size() <= 200);
        QFile ultimo(dir.filePath("traffico.log"));
        QVERIFY(ultimo.open(QIODevice::ReadOnly));
        QVERIFY(ultimo.readAll().trimmed().endsWith(QByteArray(20, 't')));

        // A folder that does not exist fails, sets an error text and turns recording off.
        QVERIFY(!registro().impostaFile(cartella.filePath("manca"), 200));
        QVERIFY(!registro().errore().isEmpty());
        QVERIFY(!registro().attivo());
    }
};

QTEST_MAIN(TestTraffico)
#include "test_traffico.moc"
