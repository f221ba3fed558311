/*
 * Runs the incremental download window against the logger simulator over a pseudo-terminal. The
 * simulator's model is read through withModel to build expected lines, to count delivered records
 * and confirmations, and to add records between downloads. apri builds a logger with three
 * channels, connects it, loads the window with a clock fixed at 13/12/2026 10:05:00 and makes the
 * simulator send its wake-up text when the window shows its connecting notice. Each test calls
 * apri first and returns at once if apri failed, because a failed check inside a helper ends only
 * the helper.
 */
#include "SimulatorLink.h"
#include "common/FunzioniAvanzate.h"
#include "download/DatiRimanenti.h"
#include "download/ui_DatiRimanenti.h"
#include "live/TabellaGrafico.h"

#include <QFile>
#include <QPointer>
#include <QtTest>

#include <memory>

// The incremental download over a real serial port (a pseudo-terminal) to the
// logger simulator, whose wake-up text stands in for DTR: the yearly file
// holds each line once, and "]" goes only after the block is stored.
class TestDatiRimanentiE2E : public QObject
{
    Q_OBJECT

    std::unique_ptr<SimulatorLink> banco;
    // Built on the simulator folder, which is also the folder of the yearly file.
    std::unique_ptr<FunzioniAvanzate> funzioni;
    TabellaGrafico tabella;
    QPointer<DatiRimanenti> finestra;

    static QByteArray leggi(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<manca>");
    }

    // The lines of records [da, a) as the logger sends them.
    QByteArray righe(int da, int a)
    {
        QByteArray out;
        banco->sim().withModel([&](LoggerModel& m) {
            for (int r = da; r < a; ++r) {
                const LoggerModel::Stamp& t = m.data[r].time;
                out += QString::asprintf("%02d/%02d/%04d %02d:%02d:%02d,", t.day, t.month, t.year,
                                         t.hour, t.minute, t.second)
                           .toLatin1();
                for (int c = 0; c < 3; ++c)
                    out += m.data[r].values[c] + ',';
                out += "\r\n";
            }
        });
        return out;
    }

    int consegnati()
    {
        // Starts at -1 so a callback that did not run cannot pass for a count of zero.
        int n = -1;
        banco->sim().withModel([&](LoggerModel& m) { n = m.delivered; });
        return n;
    }

    int conferme()
    {
        int n = 0;
        // The number of "]" confirmations in the simulator's request log.
        banco->sim().withModel([&](LoggerModel& m) { n = int(m.requests.count("]")); });
        return n;
    }

    // Each new record is stamped with recordTime at the next index, so new records follow the
    // existing ones in time.
    void aggiungi(int quante)
    {
        banco->sim().withModel([&](LoggerModel& m) {
            for (int i = 0; i < quante; ++i)
                m.acquire(m.recordTime(int(m.data.size())));
        });
    }

    // A logger with `records` acquisitions of three channels, connected; the
    // window loaded on it.
    void apri(int records)
    {
        LoggerSimulator::Options options;
        options.records = records;
        options.channels = 3;
        banco = std::make_unique<SimulatorLink>(options);
        QString error;
        // On failure this returns from apri only; the test then checks currentTestFailed itself.
        QVERIFY2(banco->connect(&error), qPrintable(error));
        funzioni = std::make_unique<FunzioniAvanzate>(banco->folder());
        // The window gets the simulator's link, dialogs and folder; the fixed clock sets the year
        // box to 2026 and the closing notice time.
        finestra =
            new DatiRimanenti(banco->link(), banco->dialogs(), *funzioni, tabella, banco->folder(),
                              [] { return QDateTime(QDate(2026, 12, 13), QTime(10, 5, 0)); });
        // The logger wakes up when DTR goes up, as the window says it does.
        connect(finestra->ui->txtAvviso, &QLineEdit::textChanged, this, [this](const QString& t) {
            if (t == "Connessione alla centralina...")
                banco->sim().announce();
        });
        QCOMPARE(finestra->ui->txtAvviso->text(), QString("Pronto."));
        QCOMPARE(finestra->ui->txtAnno->text(), QString("2026"));
    }

    QString file() const { return finestra->percorsoFile(); }
    QString avviso() const { return finestra->ui->txtAvviso->text(); }

    // The header of a three-channel yearly file, defined after the class.
    static const QByteArray Intestazione;

private slots:
    // Window first, then the options object it was built with, then the simulator whose link the
    // window used.
    void cleanup()
    {
        delete finestra;
        funzioni.reset();
        banco.reset();
    }

    void firstDownloadCreatesTheFileThenOnlyNewerLinesFollow()
    {
        apri(3);
        if (QTest::currentTestFailed())
            return;
        finestra->cmdStart();
        // The first download creates the file with the header and all three records.
        QCOMPARE(leggi(file()), Intestazione + righe(0, 3));
        QCOMPARE(avviso(), QString("Ultima acquisizione: 13/12/2026 10:05:00"));
        // All three records are counted as delivered once confirmed.
        QCOMPARE(consegnati(), 3);
        QVERIFY(!banco->port().dtrEnable());

        aggiungi(2);
        finestra->cmdStart();
        // After two more records only those two are appended: five lines in all, none repeated.
        QCOMPARE(leggi(file()), Intestazione + righe(0, 5));
        QCOMPARE(consegnati(), 5);
        QVERIFY(banco->dialogs().boxes().isEmpty());
    }

    void blankBlockIsConfirmedAndNotWritten()
    {
        // A logger with no records sends an empty block.
        apri(0);
        if (QTest::currentTestFailed())
            return;
        finestra->cmdStart();
        QCOMPARE(leggi(file()), Intestazione);
        // The empty block is still confirmed once, while the file keeps just its header.
        QCOMPARE(conferme(), 1);
        QVERIFY(avviso().startsWith("Ultima acquisizione: "));
    }

    // Fields the logger sends before "[": the channel count (1).
    void faultyBlockIsNotConfirmed_data()
    {
        // Each row turns on one fault and leaves the other two at -1.
        QTest::addColumn<int>("silentAfter");
        QTest::addColumn<int>("garbageField");
        QTest::addColumn<int>("hangupAfter");
        QTest::addColumn<QString>("notice");
        QTest::newRow("silent after [") << 1 << -1 << -1 << "Timeout scaduto.";
        QTest::newRow("wrong first reply") << -1 << 2 << -1 << "Errore nella ricezione dei dati.";
        QTest::newRow("hang-up mid-block") << -1 << -1 << 3 << "Errore nella ricezione dei dati.";
    }

    void faultyBlockIsNotConfirmed()
    {
        QFETCH(int, silentAfter);
        QFETCH(int, garbageField);
        QFETCH(int, hangupAfter);
        QFETCH(QString, notice);
        apri(3);
        if (QTest::currentTestFailed())
            return;
        // A silent line is taken for one after two quiet seconds, not sixty.
        banco->clock().skipSilences(2.0);
        banco->sim().setFaults({silentAfter, garbageField, hangupAfter});
        finestra->cmdStart();
        QCOMPARE(avviso(), notice);
        QVERIFY(!finestra->ui->txtAvviso->isHidden());
        // A faulty block is never confirmed, nothing counts as delivered, and the file keeps only
        // the header created before the block.
        QCOMPARE(conferme(), 0);
        QCOMPARE(consegnati(), 0);
        QCOMPARE(leggi(file()), Intestazione);
        QVERIFY(finestra->ui->cmdChiudi->isEnabled());
    }

    // The timed download, its minute ticks fired as the timer would.
    void timedDownloadCountsDownAndFetches()
    {
        apri(2);
        if (QTest::currentTestFailed())
            return;
        // The minus sign is dropped, giving a two-minute countdown after an immediate download.
        finestra->ui->txtTimer->setText("-2");
        finestra->cmdTimer();
        QCOMPARE(leggi(file()), Intestazione + righe(0, 2));
        QCOMPARE(finestra->ui->txtTimer->text(), QString("2"));
        QCOMPARE(finestra->ui->txtProssimo->text(), QString("2"));
        QVERIFY(finestra->Timer1().isActive());
        // The tick runs every 60000 ms, one minute, and each tick counts down one.
        QCOMPARE(finestra->Timer1().interval(), 60000);
        QVERIFY(!finestra->ui->cmdChiudi->isEnabled());
        QVERIFY(!finestra->ui->cmdTimer->isEnabled());
        QVERIFY(finestra->ui->cmdFermaTimer->isEnabled());

        aggiungi(1);
        // This tick only moves the countdown to 1; the record added above is not fetched yet.
        finestra->Timer1_Timer();
        QCOMPARE(finestra->ui->txtProssimo->text(), QString("1"));
        QCOMPARE(consegnati(), 2);
        // The tick that reaches zero downloads only the newly added record and sets the countdown
        // back to 2.
        finestra->Timer1_Timer();
        QCOMPARE(leggi(file()), Intestazione + righe(0, 3));
        QCOMPARE(consegnati(), 3);
        QCOMPARE(finestra->ui->txtProssimo->text(), QString("2"));
        QVERIFY(finestra->Timer1().isActive());

        // Closing asks first; No keeps the timer running.
        banco->dialogs().answerNext(Dialogs::Answer::No);
        // Closing with the timer on asks Yes/No first; after No the window still exists and the
        // timer keeps running.
        finestra->close();
        QVERIFY(finestra);
        QVERIFY(finestra->Timer1().isActive());
        QCOMPARE(banco->dialogs().boxes().size(), 1);
        QCOMPARE(banco->dialogs().boxes()[0].text,
                 QString::fromUtf8("L'acquisizione dei dati con timer verrà sospesa.\r\n\r\n"
                                   "Chiudere?"));
        QCOMPARE(banco->dialogs().boxes()[0].buttons, Dialogs::Buttons::YesNo);

        // Stopping the timer clears the next-download box and gives the close button back.
        finestra->cmdFermaTimer();
        QCOMPARE(finestra->ui->txtProssimo->text(), QString("---"));
        QVERIFY(!finestra->Timer1().isActive());
        QVERIFY(finestra->ui->cmdChiudi->isEnabled());
        QVERIFY(!finestra->TimerAttivo());
    }
};

// "Date," plus CH0 to CH2, each ended by a comma, then CRLF.
const QByteArray TestDatiRimanentiE2E::Intestazione = "Date, CH0, CH1, CH2,\r\n";

QTEST_MAIN(TestDatiRimanentiE2E)
#include "test_datirimanenti_e2e.moc"
