/*
 * Tests the internet window against scripted fakes: FakeServizioFtp returns a set file or error
 * and records each request, and a FakeTcpClient is fed replies and errors by the test. pronto
 * writes a full ftp.ini, switches the link to TCP mode and selects entry 4. After that, Connetti
 * fetches IPaddress.ip, checks it, connects to the address and starts Timer1. The tests then call
 * Timer1_Timer by hand and move the fake clock. This follows the 2-second watch through the
 * connection start, a lost link, the 60-second bound, a refused connection, Stop and the window's
 * close.
 */
#include "BancoRemoto.h"
#include "FakeServizioFtp.h"
#include "link/GuardiaOperazioni.h"
#include "remote/ModemTCP.h"

#include <QtTest>

#include <memory>

// The internet window on the fake link with a fake FTP fetch: the directory
// in ftp.ini, the fetch of the address file from the entry's fields, the
// address check, the connection and its 2-second watch, the connection start
// with the real main window, "Stop" and the window's close.
class TestModemTCP : public QObject
{
    Q_OBJECT

    struct Banco : BancoRemoto
    {
        // Answers Connetti with whatever file or error the test set beforehand, and counts
        // requests and cancellations.
        FakeServizioFtp ftp;
        // Created only by apri, after the test has written any files, because the window reads
        // ftp.ini and pmodem.ini while it is built.
        std::unique_ptr<ModemTCP> finestra;

        // A whole ftp.ini: entry 4 is folder "dati/diga4" on ftp.example.net,
        // user "tecnico", password "p@ss:w/rd"; the others are empty.
        void elencoCompleto() const
        {
            // Seventy entries of four lines each, 280 CR LF lines in all. The password holds @, :
            // and / to show that it reaches the request unchanged and never appears in error text.
            QByteArray testo;
            for (int i = 0; i < 70; ++i)
                testo +=
                    i == 4 ? QByteArray("dati/diga4\r\nftp.example.net\r\ntecnico\r\np@ss:w/rd\r\n")
                           : QByteArray("\r\n\r\n\r\n\r\n");
            scrivi(QStringLiteral("ftp.ini"), testo);
        }

        ModemTCP& apri()
        {
            finestra =
                std::make_unique<ModemTCP>(link, dialogs, form1, dialogo, ftp, cartella.path());
            // Today's date comes from the bench, so file names do not depend on the real date.
            finestra->impostaOggi(oggi);
            return *finestra;
        }

        // The whole directory, entry 4 selected, in TCP mode as the
        // connection dialog leaves it.
        ModemTCP& pronto()
        {
            elencoCompleto();
            // Set before the window is built, as the connection dialog leaves the link.
            link.ModoTCP = true;
            apri().ui.Elenco->seleziona(4);
            return *finestra;
        }

        QString messaggio() const { return finestra->ui.Text1->toPlainText(); }

        // Appends '|' after every send, so "Q|D,|O|" means three separate sends; a request split
        // in two would show an extra bar.
        QByteArray inviati() const
        {
            QByteArray tutto;
            for (const FakeTcpClient::Send& s : tcp.sends())
                tutto += s.bytes + '|';
            return tutto;
        }
    };

private slots:
    void firstOpeningCreatesTheDirectoryFile()
    {
        Banco b;
        ModemTCP& m = b.apri();
        // After a first opening with no ftp.ini, the file reads back empty.
        QCOMPARE(b.leggi("ftp.ini"), QByteArray());
        QCOMPARE(m.windowTitle(), QString("Internet Connection"));
        QVERIFY(m.ui.Seriale->isHidden());
        QVERIFY(!m.ui.DownloadGo->isVisible());
        QVERIFY(!m.ui.Connetti->isEnabled());
        QVERIFY(!m.ui.Interrompi->isEnabled());
        QVERIFY(!m.ui.Riprova->isEnabled());
        QCOMPARE(m.Timer1.interval(), 2000);
        ElencoCentraline& e = *m.ui.Elenco;
        // The first and the last of the 70 entries; their accessible names are numbered from 1.
        for (int voce : {0, 69}) {
            QCOMPARE(e.caselle[voce][0]->accessibleName(), QString("Directory %1").arg(voce + 1));
            QCOMPARE(e.caselle[voce][1]->accessibleName(), QString("FTP site %1").arg(voce + 1));
            QCOMPARE(e.caselle[voce][2]->accessibleName(), QString("User name %1").arg(voce + 1));
            QCOMPARE(e.caselle[voce][3]->accessibleName(), QString("Password %1").arg(voce + 1));
        }
        QCOMPARE(e.Centraline[0]->title(), QString("Centraline"));
        QCOMPARE(e.Centraline[6]->title(), QString("Datalogger"));
        // Password boxes show their text only while it is being edited.
        QCOMPARE(e.caselle[3][3]->echoMode(), QLineEdit::PasswordEchoOnEdit);
        // No modem is looked for: the serial port is never opened.
        QCOMPARE(b.port.openCount(), 0);
    }

    void loadsAndSavesTheDirectory()
    {
        Banco b;
        b.elencoCompleto();
        // Port 4 in pmodem.ini shows as "4" in SERMODEM, but the serial port is never opened.
        b.scrivi("pmodem.ini", " 4 \r\n");
        ModemTCP& m = b.apri();
        const auto& voce = m.ui.Elenco->caselle[4];
        QCOMPARE(voce[0]->text(), QString("dati/diga4"));
        QCOMPARE(voce[1]->text(), QString("ftp.example.net"));
        QCOMPARE(voce[2]->text(), QString("tecnico"));
        QCOMPARE(voce[3]->text(), QString("p@ss:w/rd"));
        QCOMPARE(m.ui.SERMODEM->text(), QString("4"));
        QCOMPARE(b.port.openCount(), 0);

        m.ui.Elenco->caselle[7][0]->setText("frana");
        m.ui.Elenco->caselle[7][1]->setText("ftp.frana.it");
        m.ui.Elenco->caselle[7][2]->setText("geo");
        m.ui.Elenco->caselle[7][3]->setText("segreto");
        m.Salva();
        const QList<QByteArray> righe = b.leggi("ftp.ini").split('\n');
        QCOMPARE(righe.size(), 281);
        QCOMPARE(righe.mid(28, 4),
                 (QList<QByteArray>{"frana\r", "ftp.frana.it\r", "geo\r", "segreto\r"}));
        QCOMPARE(righe[17], QByteArray("ftp.example.net\r"));
    }

    void shortDirectoryShowsWhatItHolds()
    {
        Banco b;
        // The file ends partway through the first entry.
        b.scrivi("ftp.ini", "dati\r\nftp.example.net\r\n");
        b.scrivi("pmodem.ini", " 4 \r\n");
        ModemTCP& m = b.apri();
        QCOMPARE(m.ui.Elenco->caselle[0][1]->text(), QString("ftp.example.net"));
        QCOMPARE(m.ui.SERMODEM->text(), QString("0")); // the rest of the load did not run
    }

    void connectFetchesTheAddressFromTheEntry()
    {
        Banco b;
        ModemTCP& m = b.pronto();
        // A local IPaddress.ip with a different address must not be used, and it must be gone once
        // the fetch is done.
        b.scrivi("IPaddress.ip", "10.9.9.9OK\r\n"); // left by an earlier release
        // An address followed by a space and OK; only the address is kept.
        b.ftp.file("192.0.2.10 OK\r\n");
        m.Connetti();

        QCOMPARE(b.ftp.richieste().size(), 1);
        const ServizioFtp::Richiesta& r = b.ftp.richieste()[0];
        QCOMPARE(r.sito, QString("ftp.example.net"));
        // The folder is the entry's "Directory", not its password.
        QCOMPARE(r.percorso, QString("dati/diga4/IPaddress.ip"));
        QCOMPARE(r.utente, QString("tecnico"));
        QCOMPARE(r.password, QString("p@ss:w/rd"));
        // The fetch is capped at 512 bytes and 30 seconds.
        QCOMPARE(r.limite, 512);
        QCOMPARE(r.tempoMassimo, 30);

        QCOMPARE(m.IndirizzoIP, QString("192.0.2.10"));
        QCOMPARE(b.tcp.connectedHost(), QString("192.0.2.10"));
        // Port 1024 is used, although the entry names no port.
        QCOMPARE(b.tcp.connectedPort(), 1024);
        QCOMPARE(b.messaggio(), QString("Connessione a 192.0.2.10"));
        QVERIFY(m.Timer1.isActive());
        QVERIFY(m.ui.Interrompi->isEnabled());
        QVERIFY(!QFile::exists(b.percorso("IPaddress.ip")));
        QVERIFY(b.dialogs.boxes().isEmpty());
    }

    void folderFromTheDirectoryField_data()
    {
        QTest::addColumn<QString>("cartella");
        QTest::addColumn<QString>("percorso");
        // Blanks and slashes at either end of the Directory field are trimmed, while inner blanks
        // are kept. An empty field fetches from the login folder.
        QTest::newRow("none: the login folder") << ""
                                                << "IPaddress.ip";
        QTest::newRow("slashes around") << " /diga4/ "
                                        << "diga4/IPaddress.ip";
        QTest::newRow("nested, blanks inside") << "dati/diga 4"
                                               << "dati/diga 4/IPaddress.ip";
    }

    void folderFromTheDirectoryField()
    {
        QFETCH(QString, cartella);
        QFETCH(QString, percorso);
        Banco b;
        ModemTCP& m = b.pronto();
        m.ui.Elenco->caselle[4][0]->setText(cartella);
        // The fetch fails, so only the request's path is checked.
        b.ftp.errore("x");
        m.Connetti();
        QCOMPARE(b.ftp.richieste().value(0).percorso, percorso);
    }

    void refusedAddressFileConnectsNothing_data()
    {
        QTest::addColumn<QByteArray>("contenuto");
        QTest::addColumn<QString>("motivo");
        // Each case pairs an address file with a word its message must contain: a missing OK
        // marker, text that is not a valid address, and a file over the 512-byte limit.
        QTest::newRow("no OK") << QByteArray("192.0.2.10\r\n") << "OK";
        QTest::newRow("hostile") << QByteArray("evil.example/x;rm -rf OK\r\n") << "valido";
        QTest::newRow("too large") << QByteArray(4096, '1') << "512";
    }

    void refusedAddressFileConnectsNothing()
    {
        QFETCH(QByteArray, contenuto);
        QFETCH(QString, motivo);
        Banco b;
        ModemTCP& m = b.pronto();
        b.ftp.file(contenuto);
        m.Connetti();
        QCOMPARE(b.tcp.connectedHost(), QString());
        QVERIFY(!m.Timer1.isActive());
        QCOMPARE(m.IndirizzoIP, QString());
        // Exactly one message box, under the program's own title.
        QCOMPARE(b.dialogs.boxes().size(), 1);
        QCOMPARE(b.dialogs.boxes()[0].title,
                 ScriptedDialogs::programTitle()); // no title of its own
        QVERIFY2(b.dialogs.boxes()[0].text.contains(motivo), qPrintable(b.dialogs.boxes()[0].text));
        QVERIFY(b.messaggio().contains("Nessuna connessione"));
        QVERIFY(!QFile::exists(b.percorso("IPaddress.ip")));
    }

    void ftpFailureIsShown()
    {
        Banco b;
        ModemTCP& m = b.pronto();
        // The FTP error text and the site must appear in the box, but never the password.
        b.ftp.errore("Access denied: 530");
        m.Connetti();
        QCOMPARE(b.dialogs.boxes().size(), 1);
        const QString testo = b.dialogs.boxes()[0].text;
        QVERIFY2(testo.contains("Access denied: 530") && testo.contains("ftp.example.net"),
                 qPrintable(testo));
        QVERIFY(!testo.contains("p@ss:w/rd"));
        QCOMPARE(b.tcp.connectedHost(), QString());
        QVERIFY(!m.Timer1.isActive());
        QVERIFY(m.ui.Connetti->isEnabled());
        QVERIFY(!m.ui.Interrompi->isEnabled());
    }

    void stopCancelsTheFetch()
    {
        Banco b;
        ModemTCP& m = b.pronto();
        m.show();
        // The fetch stays running; while it waits the window works.
        QTimer::singleShot(0, &m, [&] {
            QVERIFY(m.ui.Interrompi->isEnabled());
            QVERIFY(!m.ui.Connetti->isEnabled());
            // Another operation is refused, the window's close too.
            m.close();
            QVERIFY(m.isVisible());
            m.ui.Interrompi->trigger();
        });
        m.Connetti();
        // One cancellation and no connection; the Connetti button and the operation guard are back
        // to idle.
        QCOMPARE(b.ftp.annullamenti(), 1);
        QVERIFY2(b.messaggio().contains("interrotta"), qPrintable(b.messaggio()));
        QCOMPARE(b.tcp.connectedHost(), QString());
        QCOMPARE(b.dialogs.boxes().size(), 1); // the refused close
        QCOMPARE(b.dialogs.boxes()[0].text, GuardiaOperazioni::testoChiusuraRifiutata());
        QVERIFY(m.ui.Connetti->isEnabled());
        QVERIFY(!b.link.guardia().inCorso());
    }

    void connectionStart_data()
    {
        QTest::addColumn<QByteArray>("modello");
        // Only the analog model "0" gives the main window the title VK42-VK84 VW DATALOGGER -
        // MODEM.
        QTest::newRow("vibrating-wire model") << QByteArray("1");
        QTest::newRow("analog model") << QByteArray("0");
    }

    void connectionStart()
    {
        QFETCH(QByteArray, modello);
        Banco b;
        ModemTCP& m = b.pronto();
        b.ftp.file("192.0.2.10OK");
        m.Connetti();
        // Replies are scripted per request: the identifier, the model and the acquisition switch
        // state.
        b.tcp.replyTo("Q", "DIGA04,");
        b.tcp.replyTo("D,", modello + ",");
        b.tcp.replyTo("O", "1,");
        // Noted to prove the start adds no pauses: under 1 s on the clock, and nothing recorded in
        // pause().
        const double prima = b.clock.now();

        // With nothing received, the tick keeps watching. The greeting fed below lets the next
        // tick run the connection start.
        m.Timer1_Timer(); // nothing yet
        QVERIFY(m.Timer1.isActive());
        b.tcp.feed("\r\nVK42 READY\r\n");
        m.Timer1_Timer();

        // Only the identifier, the model and the acquisition switch, one send each.
        QCOMPARE(b.inviati(), QByteArray("Q|D,|O|"));
        QVERIFY(b.pause().isEmpty());
        QVERIFY(b.clock.now() - prima < 1);
        QVERIFY(!m.Timer1.isActive());
        QVERIFY(m.isHidden());
        QVERIFY(b.form1.isVisible());
        QVERIFY(!m.ui.Riprova->isEnabled());
        const Ui::Form1& ui = b.form1.ui;
        QCOMPARE(ui.Nome_Centralina->text(), QString("DIGA04"));
        QVERIFY(ui.data_logging->isChecked());
        QCOMPARE(b.link.ModelloDatalogger, modello.toInt());
        // Compared as booleans, so the check reads: this title exactly when the model is "0".
        QCOMPARE(b.form1.windowTitle() == "VK42-VK84 VW DATALOGGER - MODEM", modello == "0");
        QCOMPARE(ui.Nome_File_Dati->text(), QString("DIGA04_13_12_26_VW.txt"));
        QCOMPARE(b.messaggio(), QString("Stato Acquisizione: OK"));

        QCOMPARE(b.dialogs.boxes().size(), 1);
        QCOMPARE(b.dialogs.boxes()[0].title, QString("ATTENZIONE"));
        QCOMPARE(b.dialogs.boxes()[0].text,
                 QString("Per ridurre i tempi di attesa, la connessione è stata stabilita con "
                         "successo ma i parametri non sono stati ancora recuperati. Recuperare i "
                         "parametri che si intende modificare."));
        // The directory was saved on the connection.
        QCOMPARE(b.leggi("ftp.ini").count("\r\n"), 280);
    }

    void lostLinkDuringTheStartKeepsTheWindow()
    {
        Banco b;
        ModemTCP& m = b.pronto();
        b.ftp.file("192.0.2.10OK");
        m.Connetti();
        // The logger goes away while the identifier is read.
        b.clock.scheduleIn(0.5, [&b] { b.tcp.injectError("Connection reset by peer"); });
        b.tcp.feed("\r\nVK42\r\n");
        m.Timer1_Timer();
        QCOMPARE(b.inviati(), QByteArray("Q|"));
        QVERIFY(!b.form1.isVisible());
        QVERIFY(m.isEnabled()); // not handed over
        QVERIFY2(b.messaggio().endsWith("Errore"), qPrintable(b.messaggio()));
        QCOMPARE(b.dialogs.boxes().size(), 1);
        QVERIFY(b.dialogs.boxes()[0].text.contains("Connection reset by peer"));
    }

    void watchGivesUpAfterItsBound()
    {
        Banco b;
        ModemTCP& m = b.pronto();
        b.ftp.file("192.0.2.10OK");
        m.Connetti();
        const double inizio = b.clock.now();
        // Ticks every 2 s from 2 s to 58 s keep the watch going with the client connected. The
        // tick at 60 s disconnects and names both the address and the bound.
        for (int tick = 1; tick < 30; ++tick) {
            b.clock.advanceTo(inizio + 2 * tick);
            m.Timer1_Timer();
            QVERIFY(m.Timer1.isActive());
        }
        QVERIFY(b.tcp.connected());
        b.clock.advanceTo(inizio + 60);
        m.Timer1_Timer();
        QVERIFY(!m.Timer1.isActive());
        QVERIFY(!b.tcp.connected());
        QVERIFY2(b.messaggio().contains("Nessuna risposta dal datalogger 192.0.2.10 in 60 secondi"),
                 qPrintable(b.messaggio()));
        QVERIFY(!m.ui.Interrompi->isEnabled());
    }

    void refusedConnectionEndsTheWatch()
    {
        Banco b;
        ModemTCP& m = b.pronto();
        b.ftp.file("192.0.2.10OK");
        m.Connetti();
        // The connection error ends the watch on the next tick, with its reason in the message.
        b.tcp.injectError("Connection refused");
        m.Timer1_Timer();
        QVERIFY(!m.Timer1.isActive());
        QVERIFY2(b.messaggio().contains("Connessione non riuscita: Connection refused"),
                 qPrintable(b.messaggio()));
    }

    void stopEndsTheWatch()
    {
        Banco b;
        ModemTCP& m = b.pronto();
        b.ftp.file("192.0.2.10OK");
        m.Connetti();
        // Stop ends the watch at once and drops the connection.
        m.Interrompi();
        QVERIFY(!m.Timer1.isActive());
        QVERIFY(!b.tcp.connected());
        QVERIFY(b.messaggio().endsWith("Connessione interrotta."));
    }

    void closingBringsBackTheDialogOnTheCable()
    {
        Banco b;
        ModemTCP& m = b.pronto();
        b.ftp.file("192.0.2.10OK");
        m.Connetti();
        // Closing while the watch runs stops the timer, drops the connection, returns the link to
        // serial mode and shows the connection dialog again.
        m.show();
        m.close();
        QVERIFY(b.dialogo.isVisible());
        QVERIFY(!m.Timer1.isActive());
        QVERIFY(!b.tcp.connected());
        QVERIFY(!b.link.ModoTCP);
    }
};

QTEST_MAIN(TestModemTCP)
#include "test_modemtcp.moc"
