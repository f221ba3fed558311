/*
 * Drives the DatiRimanenti download window against a scripted port, a dialog recorder and a
 * virtual clock, then checks the window's fields, the bytes sent and the yearly file left on disk.
 * Each slot gets a fresh fake link and temporary folder from init, loads the window through apri
 * with a clock fixed at 02/03/2026 08:00:00, queues the logger's answers with replyTo or feedIn,
 * and then calls the window's slots directly. Every reply must be queued before the slot that
 * sends its command, because the results are read as soon as that slot returns. cleanup deletes
 * the window before it drops the FunzioniAvanzate object the window was built with.
 */
#include "FakeLink.h"
#include "common/FunzioniAvanzate.h"
#include "download/DatiRimanenti.h"
#include "download/FileAnnuale.h"
#include "download/ui_DatiRimanenti.h"
#include "live/GraficoStorico.h"
#include "live/TabellaGrafico.h"
#include "live/ui_GraficoStorico.h"

#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <csignal>
#include <memory>
#include <sys/resource.h>

// The incremental download window on the fake port and the virtual clock:
// the load, the checks of the year and the interval, the blocks as they are
// stored, and what happens when the line or the file fails.
class TestDatiRimanenti : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeLink> f;
    // Recreated for each test: it is the program folder the window loads from, the place for
    // opzioni.ini and the folder where the yearly file is created.
    std::unique_ptr<QTemporaryDir> cartella;
    std::unique_ptr<FunzioniAvanzate> funzioni;
    // A plain member, so it lives as long as the test object; chartOfTheYearlyFile reads the row
    // count the chart leaves in it.
    TabellaGrafico tabella;
    // QPointer turns null if the window is destroyed elsewhere, and cleanup's delete then acts on
    // a null pointer, which does nothing.
    QPointer<DatiRimanenti> finestra;

    // A file that cannot be opened reads as the marker "<manca>", so a missing file fails a
    // comparison visibly instead of matching an expected empty content.
    static QByteArray leggi(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<manca>");
    }

    // Builds FunzioniAvanzate from the folder on each call, so an opzioni.ini must be written
    // before apri to take effect. An empty dove means the test folder. The clock lambda fixes the
    // date, which gives "2026" in the year box and "02/03/2026 08:00:00" in the closing notice.
    void apri(const QString& dove = QString())
    {
        funzioni = std::make_unique<FunzioniAvanzate>(cartella->path());
        finestra = new DatiRimanenti(f->link, f->dialogs, *funzioni, tabella,
                                     dove.isEmpty() ? cartella->path() : dove,
                                     [] { return QDateTime(QDate(2026, 3, 2), QTime(8, 0, 0)); });
    }

    // The logger wakes up shortly after DTR goes up and reports three channels.
    void loggerSveglio(const QByteArray& canali = "3,")
    {
        // The wake-up text arrives half a second after the wait begins; the channel count then
        // answers "H 0,". With "0," a download ends right after that query and never sends "[".
        f->port.feedIn(0.5, "\r\nVKLOGGER READY S2");
        f->port.replyTo("H 0,", canali);
    }

    QString avviso() const { return finestra->ui->txtAvviso->text(); }

private slots:
    // New link and folder per slot, so written bytes, recorded boxes and files never carry over
    // from one test to the next.
    void init()
    {
        f = std::make_unique<FakeLink>();
        cartella = std::make_unique<QTemporaryDir>();
    }

    // The window goes first because it was built on the FunzioniAvanzate object that is reset
    // next.
    void cleanup()
    {
        delete finestra;
        funzioni.reset();
    }

    // Runs the load check once with the delivered layout and once with advanced functions turned
    // on through opzioni.ini.
    void loadWaitsForTheDtrTick_data()
    {
        QTest::addColumn<bool>("avanzate");
        QTest::newRow("delivered layout") << false;
        QTest::newRow("advanced functions") << true;
    }

    void loadWaitsForTheDtrTick()
    {
        QFETCH(bool, avanzate);
        if (avanzate) {
            // A CRLF-ended line setting FunzioniAvanzate=1; writing it before apri is what makes
            // the new FunzioniAvanzate see it.
            QFile ini(cartella->filePath("opzioni.ini"));
            QVERIFY(ini.open(QIODevice::WriteOnly));
            ini.write("FunzioniAvanzate=1\r\n");
        }
        // DTR starts high so the next checks prove that loading lowers it.
        f->port.setDTREnable(true);
        apri();
        QVERIFY(!f->port.dtrEnable());
        // Loading waits exactly one DTR period and makes no other pause.
        QCOMPARE(f->pause(), QList<double>{DatiRimanenti::PeriodoDTR});
        QCOMPARE(finestra->windowTitle(), QString("Acquisizione dati"));
        QCOMPARE(finestra->ui->txtAnno->text(), QString("2026"));
        QCOMPARE(finestra->ui->txtTimer->text(), QString("30"));
        QCOMPARE(finestra->ui->txtProssimo->text(), QString("---"));
        QCOMPARE(avviso(), QString("Pronto."));
        QVERIFY(finestra->ui->cmdTimer->isEnabled());
        QVERIFY(!finestra->ui->cmdFermaTimer->isEnabled());
        QVERIFY(finestra->ui->cmdStart->isEnabled());
        // Start stays enabled in both rows but is shown only when the advanced functions are on.
        QCOMPARE(finestra->ui->cmdStart->isHidden(), !avanzate);
        // Loading alone sends nothing to the logger.
        QVERIFY(f->port.written().isEmpty());
    }

    // A broken line answers the wake-up wait with nothing at once: the
    // download gives up after a few tries instead of waiting for ever.
    void wakeUpGivesUpOnABrokenLine()
    {
        apri();
        // The error is in place before Start, so the wake-up wait sees a broken line from its
        // first try.
        f->port.injectError();
        finestra->cmdStart();
        QCOMPARE(avviso(), QString("Centralina non raggiungibile."));
        QVERIFY(f->port.written().isEmpty());
        // After giving up the window leaves DTR low and Start enabled again for another try.
        QVERIFY(!f->port.dtrEnable());
        QVERIFY(finestra->ui->cmdStart->isEnabled());
    }

    // scritto is the text the year box holds afterwards: the rows reject two and five digits and
    // letters, and accept four digits once a grouping point or comma is removed, so "2.023"
    // becomes "2023".
    void yearIsCheckedAfterTheWakeUp_data()
    {
        QTest::addColumn<QString>("anno");
        QTest::addColumn<QString>("messaggio"); // empty: accepted
        QTest::addColumn<QString>("scritto");
        QTest::newRow("empty") << ""
                               << "Specificare l'anno."
                               << "";
        QTest::newRow("not a number") << "20x6"
                                      << "Specificare un anno valido."
                                      << "20x6";
        QTest::newRow("two digits") << "99"
                                    << "Specificare un anno valido."
                                    << "99";
        QTest::newRow("five digits") << "20260"
                                     << "Specificare un anno valido."
                                     << "20260";
        QTest::newRow("grouped with a point") << "2.023"
                                              << ""
                                              << "2023";
        QTest::newRow("grouped with a comma") << "2,023"
                                              << ""
                                              << "2023";
    }

    // An accepted year goes on to the channel query; the answer "0," ends the download there, so
    // only "H 0," is written.
    void yearIsCheckedAfterTheWakeUp()
    {
        QFETCH(QString, anno);
        QFETCH(QString, messaggio);
        QFETCH(QString, scritto);
        apri();
        finestra->ui->txtAnno->setText(anno);
        loggerSveglio("0,"); // no channels: the download ends quietly
        finestra->cmdStart();
        // The box keeps what was typed when the year is refused and shows the rewritten digits
        // when it is accepted.
        QCOMPARE(finestra->ui->txtAnno->text(), scritto);
        // The year box is disabled after Start in both outcomes.
        QVERIFY(!finestra->ui->txtAnno->isEnabled());
        if (messaggio.isEmpty()) {
            QVERIFY(f->dialogs.boxes().isEmpty());
            QCOMPARE(f->port.written(), QByteArray("H 0,"));
            QCOMPARE(avviso(), QString("Richiesta dati alla centralina..."));
            return;
        }
        // A refused year gives one "Azione annullata" box and stops before the channel query, so
        // nothing at all reaches the port.
        QCOMPARE(f->dialogs.boxes().size(), 1);
        QCOMPARE(f->dialogs.boxes()[0].title, QString("Azione annullata"));
        QCOMPARE(f->dialogs.boxes()[0].text, messaggio);
        QVERIFY(f->port.written().isEmpty());

        // A double click gives the year box back.
        QTest::mouseDClick(finestra->ui->txtAnno, Qt::LeftButton);
        QVERIFY(finestra->ui->txtAnno->isEnabled());
    }

    // The rows cover the empty box, text, zero, values beyond the signed 16-bit range (32767) and
    // cleaned input: "-15" loses its sign and "1.5" its point, both becoming 15 minutes.
    void intervalIsChecked_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("messaggio"); // empty: accepted
        QTest::addColumn<int>("minuti");
        // The empty box has a message of its own; every other refusal shares this one.
        const QString valido = "Seleziona un intervallo valido di tempo in minuti.";
        QTest::newRow("empty") << ""
                               << "Seleziona un intervallo di tempo in minuti." << 0;
        QTest::newRow("not a number") << "mezz'ora" << valido << 0;
        QTest::newRow("zero") << "0" << valido << 0;
        QTest::newRow("beyond 16 bits") << "40000" << valido << 0;
        QTest::newRow("huge") << "99999999999999" << valido << 0;
        QTest::newRow("minus sign dropped") << "-15"
                                            << "" << 15;
        QTest::newRow("point dropped") << "1.5"
                                       << "" << 15;
        QTest::newRow("largest") << "32767"
                                 << "" << 32767;
    }

    // cmdTimer downloads at once, so the logger must be awake and answer "0," for the accepted
    // rows to end quietly.
    void intervalIsChecked()
    {
        QFETCH(QString, testo);
        QFETCH(QString, messaggio);
        QFETCH(int, minuti);
        apri();
        finestra->ui->txtTimer->setText(testo);
        loggerSveglio("0,");
        finestra->cmdTimer();
        if (messaggio.isEmpty()) {
            QVERIFY(f->dialogs.boxes().isEmpty());
            QVERIFY(finestra->TimerAttivo());
            // The countdown starts at the cleaned minutes, and both the interval box and the
            // next-download box are rewritten with that number.
            QCOMPARE(finestra->MinutiMancanti(), minuti);
            QCOMPARE(finestra->ui->txtTimer->text(), QString::number(minuti));
            QCOMPARE(finestra->ui->txtProssimo->text(), QString::number(minuti));
            QVERIFY(finestra->Timer1().isActive());
            return;
        }
        QCOMPARE(f->dialogs.boxes().size(), 1);
        // Interval refusals use the program title, unlike the "Azione annullata" title of year
        // refusals.
        QCOMPARE(f->dialogs.boxes()[0].title, Dialogs::programTitle());
        QCOMPARE(f->dialogs.boxes()[0].text, messaggio);
        QVERIFY(!finestra->TimerAttivo());
        QVERIFY(f->port.written().isEmpty());
        // A refused interval sends nothing and gives the timer button back.
        QVERIFY(finestra->ui->cmdTimer->isEnabled());
    }

    // Empty or blank-only blocks are confirmed but add no line; any other block is stored trimmed
    // of outer blanks with one CRLF, so " 02/03/2026 07:45:00,…,\r\n" is stored without its
    // leading blank.
    void blocksAsStored_data()
    {
        QTest::addColumn<QByteArray>("blocco");
        QTest::addColumn<QByteArray>("righe");
        QTest::newRow("empty: confirmed, not written") << QByteArray() << QByteArray();
        QTest::newRow("blanks: confirmed, not written") << QByteArray("  \r\n") << QByteArray();
        QTest::newRow("two characters unchanged") << QByteArray("ab") << QByteArray("ab\r\n");
        QTest::newRow("one character unchanged") << QByteArray("7") << QByteArray("7\r\n");
        QTest::newRow("line end dropped, blanks trimmed")
            << QByteArray(" 02/03/2026 07:45:00,812.4,901.0,77.7,\r\n")
            << QByteArray("02/03/2026 07:45:00,812.4,901.0,77.7,\r\n");
    }

    // The block reply is framed by the "***inizio***," and "***fine***," markers; "OK," answers
    // the confirmation "]".
    void blocksAsStored()
    {
        QFETCH(QByteArray, blocco);
        QFETCH(QByteArray, righe);
        apri();
        loggerSveglio();
        f->port.replyTo("[", "***inizio***," + blocco + "***fine***,");
        f->port.replyTo("]", "OK,");
        finestra->cmdStart();
        // "]" follows "[" in every row, including the empty and blank blocks that store nothing.
        QCOMPARE(f->port.written(), QByteArray("H 0,[]"));
        // A new file gets the header built from the "3," channel count before the stored lines.
        QCOMPARE(leggi(finestra->percorsoFile()), "Date, CH0, CH1, CH2,\r\n" + righe);
        // The notice shows the window's clock time, not the time inside the stored line.
        QCOMPARE(avviso(), QString("Ultima acquisizione: 02/03/2026 08:00:00"));
        QCOMPARE(finestra->NumCanali(), 3);
        QVERIFY(finestra->ui->cmdGraf->isEnabled());
    }

    // The timed download on the virtual clock: one download at once, then
    // one when the countdown reaches 0; every end waits for a DTR tick, ten
    // seconds apart from the load.
    void timedDownloadOnTheVirtualClock()
    {
        // The clock reading before the load, so the DTR timing below is measured from the load.
        const double carico = f->clock.now();
        apri();
        finestra->ui->txtTimer->setText("2");
        loggerSveglio();
        f->port.replyTo("[", "***inizio***,01/03/2026 10:00:00,1,2,3,\r\n***fine***,");
        f->port.replyTo("]", "OK,");
        finestra->cmdTimer();
        QCOMPARE(finestra->ui->txtProssimo->text(), QString("2"));
        QVERIFY(finestra->Timer1().isActive());
        QVERIFY(!finestra->ui->cmdStart->isEnabled());
        QVERIFY(!finestra->ui->cmdChiudi->isEnabled());
        QVERIFY(!f->port.dtrEnable());
        const double trascorso = f->clock.now() - carico;
        // The elapsed time must be a whole number of DTR periods within a millisecond: with a
        // period of 10 s, 30.0004 s rounds to 3 periods and leaves 0.0004 s, which passes.
        QVERIFY(std::abs(trascorso - DatiRimanenti::PeriodoDTR *
                                         std::round(trascorso / DatiRimanenti::PeriodoDTR)) < 1e-3);

        // The first minute tick only counts 2 down to 1; nothing new is written to the port.
        finestra->Timer1_Timer();
        QCOMPARE(finestra->ui->txtProssimo->text(), QString("1"));
        QCOMPARE(f->port.written(), QByteArray("H 0,[]"));

        // A second wake-up and a second block are queued for the download that the next tick
        // starts.
        loggerSveglio();
        f->port.replyTo("[", "***inizio***,01/03/2026 10:15:00,4,5,6,\r\n***fine***,");
        f->port.replyTo("]", "OK,");
        // This tick brings the countdown to zero, which runs a second "H 0,[]" exchange.
        finestra->Timer1_Timer();
        QCOMPARE(f->port.written(), QByteArray("H 0,[]H 0,[]"));
        // The second block is appended after the first; the header is written only once.
        QCOMPARE(leggi(finestra->percorsoFile()), QByteArray("Date, CH0, CH1, CH2,\r\n"
                                                             "01/03/2026 10:00:00,1,2,3,\r\n"
                                                             "01/03/2026 10:15:00,4,5,6,\r\n"));
        // After the timed download the countdown starts again from the interval.
        QCOMPARE(finestra->ui->txtProssimo->text(), QString("2"));
        QVERIFY(finestra->Timer1().isActive());

        // Closing: asked first; Yes stops the timer and the window goes.
        f->dialogs.answerNext(Dialogs::Answer::Yes);
        finestra->cmdChiudi();
        QCOMPARE(f->dialogs.boxes().size(), 1);
        QCOMPARE(f->dialogs.boxes()[0].title, QString("Attenzione"));
        // The window is hidden, not destroyed, which is why it can still be read here.
        QVERIFY(finestra->isHidden());
        QVERIFY(!finestra->Timer1().isActive());
    }

    // A timed download that stops early keeps the countdown going.
    void timerGoesOnAfterARefusedDownload()
    {
        apri();
        finestra->ui->txtTimer->setText("1");
        // No channels, so the download that runs at once ends after the query and the timer
        // starts.
        loggerSveglio("0,");
        finestra->cmdTimer();
        QVERIFY(finestra->Timer1().isActive());
        // An empty year makes the download started by the next tick stop at the year check.
        finestra->ui->txtAnno->setText("");
        // A new wake-up text for that download, since the earlier one was read at the start.
        f->port.feedIn(0.5, "\r\nVKLOGGER READY S2");
        finestra->Timer1_Timer();
        QCOMPARE(f->dialogs.boxes().size(), 1);
        QCOMPARE(f->dialogs.boxes()[0].text, QString("Specificare l'anno."));
        // The refused download leaves the timer running and the countdown set back to one minute.
        QVERIFY(finestra->Timer1().isActive());
        QCOMPARE(finestra->ui->txtProssimo->text(), QString("1"));
    }

    void chartWithoutAFileSaysSo()
    {
        apri();
        finestra->cmdGraf();
        QCOMPARE(f->dialogs.boxes().size(), 1);
        QCOMPARE(f->dialogs.boxes()[0].title, QString("Azione annullata"));
        QCOMPARE(f->dialogs.boxes()[0].text, QString("Dati non trovati."));
        // No chart window is made when the yearly file is missing.
        QVERIFY(!finestra->grafico());
    }

    // "Grafico": the whole yearly file, every channel ticked and drawn,
    // ready to export; closing the chart gives the button back.
    void chartOfTheYearlyFile()
    {
        apri();
        // A yearly file with two channels and two rows is written before the chart is asked for.
        QFile annuale(finestra->percorsoFile());
        QVERIFY(annuale.open(QIODevice::WriteOnly));
        annuale.write("Date, CH0, CH1,\r\n"
                      "01/03/2026 10:00:00,1.5,2.5,\r\n"
                      "01/03/2026 11:00:00,1.6,2.6,\r\n");
        annuale.close();
        finestra->cmdGraf();
        GraficoStorico* grafico = finestra->grafico();
        QVERIFY(grafico && grafico->isVisible());
        // The chart button stays disabled while the chart is open and comes back when the chart is
        // closed.
        QVERIFY(!finestra->ui->cmdGraf->isEnabled());
        // The chart rows are left in the shared table, one for each line after the header.
        QCOMPARE(tabella.NumRigheGrafico, 2);
        QCOMPARE(grafico->canaliDisegnati(), (QList<int>{0, 1}));
        QCOMPARE(grafico->tabellaDisegnata().size(), 2);
        QVERIFY(grafico->ui->cmdEsporta->isEnabled());
        grafico->cmdChiudi();
        QVERIFY(finestra->ui->cmdGraf->isEnabled());
    }

    // The header is written once, with the channel count of the first download.
    void headerWrittenOnce()
    {
        // "Date," followed by one "CHn," for each channel, with a trailing comma: 8 channels give
        // nine commas.
        QCOMPARE(FileAnnuale::intestazione(8),
                 QString("Date, CH0, CH1, CH2, CH3, CH4, CH5, CH6, CH7,"));
        QCOMPARE(FileAnnuale::intestazione(8).count(','), 9);
        apri();
        QFile esistente(finestra->percorsoFile());
        QVERIFY(esistente.open(QIODevice::WriteOnly));
        // An existing file whose header has one channel, while the logger will report five.
        esistente.write("Date, CH0,\r\n");
        esistente.close();
        loggerSveglio("5,");
        f->port.replyTo("[", "***inizio***,***fine***,");
        finestra->cmdStart();
        // The existing header is kept as it is and the empty block adds nothing.
        QCOMPARE(leggi(finestra->percorsoFile()), QByteArray("Date, CH0,\r\n"));
    }

    // A program folder where no file can be made: a clear message, no "[".
    void unwritableFolderIsReported()
    {
        // A plain file passed as the program folder, so no file can be created inside it.
        const QString nonCartella = cartella->filePath("un_file");
        QFile file(nonCartella);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        apri(nonCartella);
        loggerSveglio();
        finestra->cmdStart();
        // The file is tried after the channel query and before "[", so the failure sends no block
        // request.
        QCOMPARE(f->port.written(), QByteArray("H 0,"));
        QCOMPARE(f->dialogs.boxes().size(), 1);
        QVERIFY(f->dialogs.boxes()[0].text.startsWith("Impossibile creare il file "));
        QCOMPARE(f->dialogs.boxes()[0].icon, Dialogs::Icon::Warning);
        // After the warning DTR is low again and the window can be closed.
        QVERIFY(!f->port.dtrEnable());
        QVERIFY(finestra->ui->cmdChiudi->isEnabled());
    }

    // A block that does not fit leaves the file as it was and is not
    // confirmed: the logger sends it again, and it is stored once.
    void failedAppendLeavesTheFileAsItWas()
    {
        apri();
        const QByteArray intestazione = "Date, CH0, CH1, CH2,\r\n";
        QFile esistente(finestra->percorsoFile());
        QVERIFY(esistente.open(QIODevice::WriteOnly));
        esistente.write(intestazione);
        esistente.close();
        loggerSveglio();
        QByteArray blocco;
        // Fifty lines of 39 bytes each, 1950 bytes in all; one line would fit under the limit
        // below, but two would not.
        for (int i = 0; i < 50; ++i)
            blocco += "02/03/2026 07:45:00,812.4,901.0,77.7,\r\n";
        f->port.replyTo("[", "***inizio***," + blocco + "***fine***,");

        // The system lets the file grow by a few bytes only.
        const auto segnale = std::signal(SIGXFSZ, SIG_IGN);
        rlimit prima{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &prima), 0);
        rlimit stretto = prima;
        // The limit is the 22-byte header plus 40 bytes, 62 bytes, well below header plus block.
        stretto.rlim_cur = rlim_t(intestazione.size() + 40);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &stretto), 0);
        finestra->cmdStart();
        // Limit and handler are restored before any comparison, because a failing QCOMPARE returns
        // at once and would leave them in force.
        setrlimit(RLIMIT_FSIZE, &prima);
        std::signal(SIGXFSZ, segnale);

        // Not even the part of the block that fitted remains in the file.
        QCOMPARE(leggi(finestra->percorsoFile()), intestazione);
        // No "]" follows "[", so the logger keeps the block and sends it again on the next
        // download.
        QCOMPARE(f->port.written(), QByteArray("H 0,["));
        QCOMPARE(f->dialogs.boxes().size(), 1);
        QVERIFY(f->dialogs.boxes()[0].text.startsWith("Impossibile scrivere nel file "));
    }
};

// Generates main, which runs every private slot with init before and cleanup after each one.
QTEST_MAIN(TestDatiRimanenti)
#include "test_datirimanenti.moc"
