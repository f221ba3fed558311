/*
 * Runs ScaricoDati's two downloads end to end against the logger simulator through SimulatorLink,
 * then checks each written file byte for byte against text rebuilt here from the simulator model's
 * own memory. The helpers turn model records into the expected data lines, read files back and
 * count kept records. Pagina wires a real main window form, a ScaricoDati with a fixed clock and
 * the simulator's link and dialogs. Each test connects first, reads the model's memory, triggers a
 * download, then checks the scripted dialog boxes, the files left in the folder and the port
 * state.
 */
#include "SimulatorLink.h"
#include "download/ProprietaSensori.h"
#include "download/ScaricoDati.h"
#include "startup/ui_Form1.h"

#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QtTest>

namespace {

// Every field in a data line is exactly ten characters wide. Shorter text is padded with blanks on
// the right ("12.5" becomes "12.5" plus six blanks), and longer text is cut to its first ten
// characters, because the third argument is true.
QByteArray dieci(const QByteArray& testo)
{
    return testo.leftJustified(10, ' ', true);
}

} // namespace

// Both downloads over a real serial port (a pseudo-terminal) from the logger
// simulator: the files must be exactly what its memory predicts, also when
// the user cancels or the line is pulled (and then plugged back).
class TestScaricoDatiE2E : public QObject
{
    Q_OBJECT

    static QByteArray leggi(const QString& path)
    {
        // A file that cannot be opened yields a placeholder instead of an empty array, so a
        // QCOMPARE against expected content fails and prints a visible value.
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<manca>");
    }

    // The data lines the model's memory gives, built here from its raw texts.
    static QByteArray righe(const QVector<LoggerModel::Record>& memoria, bool temperature,
                            bool eventi)
    {
        QByteArray out;
        for (const LoggerModel::Record& r : memoria) {
            const LoggerModel::Stamp& t = r.time;
            // The timestamp uses dots between the time fields and is followed by three blanks, for
            // example day 5, month 3, year 2024 at 8:30:00 gives "05/03/2024 08.30.00" and three
            // spaces.
            out += QString::asprintf("%02d/%02d/%04d %02d.%02d.%02d   ", t.day, t.month, t.year,
                                     t.hour, t.minute, t.second)
                       .toLatin1();
            // Temperatures print with one decimal, zero-padded to width five (23.46 gives
            // "023.5"). Other values print with up to 15 significant digits in 'g' form (1234.5
            // stays "1234.5"). Each field then goes through dieci after its comma.
            for (const QByteArray& v : r.values)
                out +=
                    ',' + dieci(temperature ? QString::asprintf("%05.1f", v.toDouble()).toLatin1()
                                            : QByteArray::number(v.toDouble(), 'g', 15));
            // The event count is appended raw from the record, only to its ten-character width,
            // with no number formatting.
            if (eventi)
                out += ',' + dieci(r.eventCount);
            out += "\r\n";
        }
        return out;
    }

    // The download page of a main window on the simulator's link.
    struct Pagina
    {
        // The form, the properties and the window are declared before scarico. Members are
        // destroyed in reverse order, so the ScaricoDati that refers to them goes first.
        QMainWindow finestra;
        Ui::Form1 ui;
        ProprietaSensori proprieta;
        std::unique_ptr<ScaricoDati> scarico;

        Pagina(SimulatorLink& e2e)
        {
            ui.setupUi(&finestra);
            scarico = std::make_unique<ScaricoDati>(ui, e2e.link(), e2e.dialogs(), proprieta);
            // A fixed clock makes the date in the file names and headers always 05/03/2024 08:30,
            // which is what the expected names such as DIGA_NORD_05_03_24_SENS.txt rely on.
            scarico->setOrologioData([] { return QDateTime(QDate(2024, 3, 5), QTime(8, 30, 0)); });
            ui.Nome_Centralina->setText("DIGA_NORD");
            ui.Dir1->setText(e2e.folder());
            ui.TipoF_0->setChecked(true);
            ui.PLUVIOMETRO->setChecked(false);
            e2e.link().ModelloDatalogger = 1;
        }
    };

    static QVector<LoggerModel::Record> memoria(SimulatorLink& e2e)
    {
        QVector<LoggerModel::Record> dati;
        // The model is copied inside withModel's callback, so the test compares against a snapshot
        // taken before the download starts.
        e2e.sim().withModel([&](LoggerModel& m) { dati = m.data; });
        return dati;
    }

    static QStringList fileDati(const SimulatorLink& e2e)
    {
        // Only .txt files, sorted by name, so a test can assert that exactly one file was left.
        return QDir(e2e.folder()).entryList({"*.txt"}, QDir::Files, QDir::Name);
    }

    // The records a kept file holds (the data lines after its 8 lines of header).
    static int registrazioni(const QByteArray& file) { return int(file.count('\n')) - 8; }

private slots:
    void bothFilesAsTheMemoryPredicts()
    {
        LoggerSimulator::Options options;
        options.records = 7;
        options.channels = 20; // two multiplexers: 16 + 4
        options.eventCounter = true;
        SimulatorLink e2e(options);
        QString error;
        QVERIFY2(e2e.connect(&error), qPrintable(error));
        Modulo1& link = e2e.link();
        ScriptedDialogs& dialogs = e2e.dialogs();
        const QDir folder(e2e.folder());
        link.ModelloDatalogger = 1;

        QMainWindow finestra;
        Ui::Form1 ui;
        ui.setupUi(&finestra);
        ProprietaSensori proprieta;
        ScaricoDati scarico(ui, link, dialogs, proprieta);
        scarico.setOrologioData([] { return QDateTime(QDate(2024, 3, 5), QTime(8, 30, 0)); });
        ui.Nome_Centralina->setText("DIGA_NORD");
        ui.Dir1->setText(folder.path());
        ui.TipoF_0->setChecked(true);
        ui.PLUVIOMETRO->setChecked(true);

        QVector<LoggerModel::Record> dati;
        QVector<LoggerModel::Record> temperature;
        e2e.sim().withModel([&](LoggerModel& m) {
            dati = m.data;
            temperature = m.temperatures;
        });
        QCOMPARE(dati.size(), 7);
        QCOMPARE(dati.first().values.size(), 20);

        // Both files open with this same line, carrying the 20 active channels and 7 records per
        // channel.
        const QByteArray testa = "DATA ACQ.: 05/03/2024  08:30:00,Numero Canali Attivi:  20 "
                                 ",Numero Dati per Canale:       7\r\n";
        // An empty list of dialog boxes is the sign that the download ended without any warning or
        // error.
        scarico.Acquisisci();
        QVERIFY2(dialogs.boxes().isEmpty(), qPrintable(dialogs.boxes().value(0).text));
        // The sensor file carries the event count on each line because PLUVIOMETRO is checked and
        // the simulator has an event counter. The temperature file below does not.
        QCOMPARE(leggi(folder.filePath("DIGA_NORD_05_03_24_SENS.txt")),
                 testa + "\r\nVALUE IN HZ \r\n\r\n\r\n\r\n\r\n\r\n" + righe(dati, false, true));

        scarico.Acquisisci_Temp();
        QVERIFY(dialogs.boxes().isEmpty());
        QCOMPARE(leggi(folder.filePath("DIGA_NORD_05_03_24_TEMP.txt")),
                 testa + "\r\n\r\n\r\n\r\n\r\n" + righe(temperature, true, false));
        // After the second download the file name field shows the last file written.
        QCOMPARE(ui.Nome_File_Dati->text(), "DIGA_NORD_05_03_24_TEMP.txt");
    }

    void cancelKeepsTheCompleteRecordsReceived()
    {
        LoggerSimulator::Options options;
        options.records = 3000;
        options.channels = 20;
        SimulatorLink e2e(options);
        QString error;
        QVERIFY2(e2e.connect(&error), qPrintable(error));
        Pagina pagina(e2e);
        const QVector<LoggerModel::Record> dati = memoria(e2e);
        // The user presses "Annulla" once a tenth has come.
        connect(pagina.ui.Text1, &QLineEdit::textChanged, this, [&pagina](const QString& testo) {
            // The first blank-separated word of the progress text is read as a number. Once it
            // reaches 10, the cancel button is clicked. The isEnabled check stops repeated clicks,
            // since the button is disabled once the download stops.
            if (testo.trimmed().section(' ', 0, 0).toInt() >= 10 &&
                pagina.ui.AnnullaScarico->isEnabled())
                pagina.ui.AnnullaScarico->click();
        });

        pagina.scarico->Acquisisci();

        const QList<ScriptedDialogs::Box>& box = e2e.dialogs().boxes();
        QCOMPARE(box.size(), 1);
        QVERIFY2(box[0].text.startsWith("Scaricamento interrotto: annullato dall'utente."),
                 qPrintable(box[0].text));
        // A cancelled download keeps its data under the _INTERROTTO name. No complete-named file
        // is left.
        QCOMPARE(fileDati(e2e), QStringList{"DIGA_NORD_05_03_24_SENS_INTERROTTO.txt"});
        const QByteArray tenuto =
            leggi(QDir(e2e.folder()).filePath("DIGA_NORD_05_03_24_SENS_INTERROTTO.txt"));
        const int k = registrazioni(tenuto);
        // Cancel is pressed only after a tenth of the 3000 records has come, so at least 300 must
        // be kept, and fewer than all 3000.
        QVERIFY2(k >= 300 && k < 3000, qPrintable(QString::number(k)));
        QVERIFY(box[0].text.contains(QString("Salvate %1 registrazioni su 3000").arg(k)));
        // The kept lines must equal the first k records of memory exactly, so no half-received
        // record is written.
        QVERIFY(tenuto.endsWith(righe(dati.mid(0, k), false, false)));
        QVERIFY(pagina.ui.Acquisisci->isEnabled());
        QVERIFY(!pagina.ui.AnnullaScarico->isEnabled());
    }

    void aPulledLineIsReopenedByTheNextOperation()
    {
        LoggerSimulator::Options options;
        options.records = 40;
        options.channels = 4;
        SimulatorLink e2e(options);
        QString error;
        QVERIFY2(e2e.connect(&error), qPrintable(error));
        Pagina pagina(e2e);
        const QDir cartella(e2e.folder());
        const QVector<LoggerModel::Record> prima = memoria(e2e);

        // The line goes in the middle of record 4 (ten fields a record).
        LoggerProtocol::Faults guasto;
        // The simulator hangs up after 37 fields: past the first 2, three full records of ten take
        // 30, and 5 more land inside the fourth record. At most 3 complete records can therefore
        // be kept.
        guasto.hangupAfter = 2 + 3 * 10 + 5;
        e2e.sim().setFaults(guasto);
        pagina.scarico->Acquisisci();
        QCOMPARE(e2e.dialogs().boxes().size(), 1);
        QVERIFY2(e2e.dialogs().boxes()[0].text.contains("Collegamento con il datalogger perso"),
                 qPrintable(e2e.dialogs().boxes()[0].text));
        // What the line still held when it went may be lost with it: the
        // records kept are complete ones, exactly as in the memory.
        if (fileDati(e2e).contains("DIGA_NORD_05_03_24_SENS_INTERROTTO.txt")) {
            const QByteArray tenuto =
                leggi(cartella.filePath("DIGA_NORD_05_03_24_SENS_INTERROTTO.txt"));
            const int k = registrazioni(tenuto);
            QVERIFY2(k >= 0 && k <= 3, qPrintable(QString::number(k)));
            QVERIFY(tenuto.endsWith(righe(prima.mid(0, k), false, false)));
        } else {
            QVERIFY(e2e.dialogs().boxes()[0].text.contains("Nessun dato salvato."));
        }
        // A lost line leaves the port closed. The last part of the test checks that the next
        // download reopens it.
        QVERIFY(!e2e.port().isOpen());

        // Pressed again with nothing behind the device: a clear failure, at once.
        e2e.sim().stop();
        e2e.dialogs().clear();
        pagina.scarico->Acquisisci();
        QCOMPARE(e2e.dialogs().boxes().size(), 1);
        QVERIFY(e2e.dialogs().boxes()[0].text.contains("Nessun dato salvato."));

        // The cable is plugged back: the next download opens the port again.
        QVERIFY2(e2e.restart(&error), qPrintable(error));
        // Memory is read again after the restart, and the full download is compared with this new
        // snapshot.
        const QVector<LoggerModel::Record> dopo = memoria(e2e);
        e2e.dialogs().clear();
        pagina.scarico->Acquisisci();
        QVERIFY2(e2e.dialogs().boxes().isEmpty(), qPrintable(e2e.dialogs().boxes().value(0).text));
        QVERIFY(e2e.port().isOpen());
        const QByteArray completo = leggi(cartella.filePath("DIGA_NORD_05_03_24_SENS.txt"));
        QCOMPARE(registrazioni(completo), 40);
        QVERIFY(completo.endsWith(righe(dopo, false, false)));
    }
};

QTEST_MAIN(TestScaricoDatiE2E)
#include "test_scaricodati_e2e.moc"
