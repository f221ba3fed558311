/*
 * Exercises ScaricoDati's two dumps, Acquisisci with command "A" into a _SENS file and
 * Acquisisci_Temp with command "a" into a _TEMP file, against the scripted port of FinestraProva.
 * init wires the download to the test form, link and dialogs and to a fresh ProprietaSensori,
 * fixes its date clock at 09/12/2023 10:15:02 and sets station STAZ1 and a temporary folder, so
 * files are named STAZ1_09_12_23_…. dump and rec build the logger's replies field by field; tests
 * then compare the written files byte for byte, the name and progress fields, the beeps and boxes,
 * and the files left in the folder after a normal, interrupted or refused download.
 */
#include "FinestraProva.h"
#include "common/BloccoComandi.h"
#include "common/FieldColours.h"
#include "download/ProprietaSensori.h"
#include "download/ScaricoDati.h"
#include "startup/ui_Form1.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The header's first part: the date comes from the clock set in init, and the channel count and
// the records per channel follow it.
const QByteArray Intestazione = "DATA ACQ.: 09/12/2023  10:15:02,Numero Canali Attivi: ";
// Five blank CRLF lines, which every file has between its header lines and the first record.
const QByteArray CinqueVuote = "\r\n\r\n\r\n\r\n\r\n";

// A dump as the logger sends it: N, C, then each record's fields, each field
// ended by a comma, and the end-of-dump character.
QByteArray dump(int n, int c, const QList<QList<QByteArray>>& record, bool fine = true)
{
    QByteArray out = QByteArray::number(n) + ',' + QByteArray::number(c) + ',';
    for (const QList<QByteArray>& r : record)
        for (const QByteArray& campo : r)
            out += campo + ',';
    if (fine)
        out += char(26);
    return out;
}

// Six time fields, the day followed by month 12, year 2023 and 10:00:00, then the values; a record
// carries 6 plus one field per channel, plus one more with the event counter on.
QList<QByteArray> rec(int giorno, const QList<QByteArray>& valori)
{
    return QList<QByteArray>{QByteArray::number(giorno), "12", "2023", "10", "0", "0"} + valori;
}

} // namespace

// The two downloads against the fake logger: exact files, boxes, messages,
// and what an interrupted or impossible download leaves on disk.
class TestScaricoDati : public QObject
{
    Q_OBJECT

    std::unique_ptr<FinestraProva> f;
    std::unique_ptr<ProprietaSensori> proprieta;
    std::unique_ptr<ScaricoDati> scarico;
    std::unique_ptr<QTemporaryDir> dir;

    // Full path in the temporary folder, as the name field shows it while the download runs.
    QString percorso(const QString& nome) const { return dir->filePath(nome); }
    QStringList elenco() const { return QDir(dir->path()).entryList(QDir::Files, QDir::Name); }
    static QByteArray leggi(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<manca>");
    }
    void scrivi(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Names that follow from the station, the fixed date and the kind of dump.
    QString sens() const { return percorso("STAZ1_09_12_23_SENS.txt"); }
    QString temp() const { return percorso("STAZ1_09_12_23_TEMP.txt"); }

    // A normal end leaves the bare name in the name field on the green background 0x0000C000
    // (BGR), both buttons enabled, three beeps and no box.
    void verificaFine(const QString& nomeNudo)
    {
        QCOMPARE(f->ui.Nome_File_Dati->text(), nomeNudo);
        QCOMPARE(f->ui.Nome_File_Dati->palette().color(QPalette::Base),
                 FieldColours::fromBgr(0x0000C000));
        QVERIFY(f->ui.Acquisisci->isEnabled());
        QVERIFY(f->ui.Acquisisci_Temp->isEnabled());
        QCOMPARE(f->dialogs.beeps(), 3);
        QVERIFY(f->dialogs.boxes().isEmpty());
    }

private slots:
    void init()
    {
        f = std::make_unique<FinestraProva>();
        proprieta = std::make_unique<ProprietaSensori>();
        dir = std::make_unique<QTemporaryDir>();
        scarico = std::make_unique<ScaricoDati>(f->ui, f->link, f->dialogs, *proprieta);
        scarico->setOrologioData([] { return QDateTime(QDate(2023, 12, 9), QTime(10, 15, 2)); });
        // The command lock covers both download buttons, so both are disabled while a dump runs.
        f->link.guardia().impostaBlocco(
            BloccoComandi::di({f->ui.Acquisisci, f->ui.Acquisisci_Temp}));
        // Model 1 with the frequency option and no event counter is the starting point every test
        // changes from.
        f->link.ModelloDatalogger = 1;
        f->ui.Nome_Centralina->setText("STAZ1");
        f->ui.Dir1->setText(dir->path());
        f->ui.TipoF_0->setChecked(true);
        f->ui.PLUVIOMETRO->setChecked(false);
    }

    // Frequencies and digits of the vibrating-wire model, byte for byte.
    void vibratingWireFile_data()
    {
        QTest::addColumn<bool>("digits");
        QTest::addColumn<QByteArray>("atteso");
        const QByteArray testa = Intestazione + " 2 ,Numero Dati per Canale:       2\r\n\r\n";
        QTest::newRow("frequency") << false
                                   << testa + "VALUE IN HZ \r\n" + CinqueVuote +
                                          "09/12/2023 10.00.00   ,2500      ,1234.567  \r\n"
                                          "10/12/2023 10.00.00   ,2500.1    ,0         \r\n";
        QTest::newRow("digits, long values cut to 10")
            << true
            << testa + "VALUE IN (HZ^2)/1000 'DIGITS'\r\n" + CinqueVuote +
                   "09/12/2023 10.00.00   ,6250      ,1524.15567\r\n"
                   "10/12/2023 10.00.00   ,6250.50001,0         \r\n";
    }
    void vibratingWireFile()
    {
        QFETCH(bool, digits);
        QFETCH(QByteArray, atteso);
        f->ui.TipoF_1->setChecked(digits);
        QByteArray risposta =
            dump(2, 2, {rec(9, {"2500", "1234.567"}), rec(10, {"2500.1", "%%0"})});
        // Values are left-justified in ten-character columns after a comma, and dates are written
        // with dots in the time.
        f->port.replyTo("A", risposta);

        scarico->Acquisisci();

        QCOMPARE(f->port.written(), QByteArray("A"));
        QCOMPARE(leggi(sens()), atteso);
        QCOMPARE(elenco(), QStringList{"STAZ1_09_12_23_SENS.txt"});
        QCOMPARE(f->ui.Text1->text(), " 100 %");
        verificaFine("STAZ1_09_12_23_SENS.txt");
        QVERIFY(f->clock.pauses().contains(1.0)); // the bare name comes one second later
        QCOMPARE(f->port.inputLen(), 0);          // the dump's chunk size is put back
    }

    // With the event counter on, each record carries one more field.
    void eventCounterConsumesOneFieldPerRecord()
    {
        f->ui.PLUVIOMETRO->setChecked(true);
        // One channel plus the counter field: "950.7" is the reading and "3" the event count
        // written after it.
        f->port.replyTo("A", dump(2, 1, {rec(9, {"950.7", "3"}), rec(10, {"951", "17"})}));
        scarico->Acquisisci();
        QCOMPARE(leggi(sens()), Intestazione +
                                    " 1 ,Numero Dati per Canale:       2\r\n\r\n"
                                    "VALUE IN HZ \r\n" +
                                    CinqueVuote +
                                    "09/12/2023 10.00.00   ,950.7     ,3         \r\n"
                                    "10/12/2023 10.00.00   ,951       ,17        \r\n");
        verificaFine("STAZ1_09_12_23_SENS.txt");
    }

    // The option in force when a reading arrives decides its unit; the unit
    // line follows the option when the header is written. The controls stay
    // locked meanwhile, and the progress shows per record.
    void optionChangedMidDownload()
    {
        // Only record 9 is ready and there is no terminator, so the dump is still running when the
        // scheduled step fires.
        f->port.replyTo("A", dump(2, 1, {rec(9, {"2500"})}, false));
        bool bloccato = false;
        QString percento;
        int blocco = 0;
        // At five virtual seconds: save the lock state, the progress and the chunk size, switch to
        // digits, then send record 10 and the terminator.
        f->clock.scheduleIn(5, [&] {
            bloccato = !f->ui.Acquisisci->isEnabled() && !f->ui.Acquisisci_Temp->isEnabled();
            percento = f->ui.Text1->text();
            blocco = f->port.inputLen();
            f->ui.TipoF_1->setChecked(true);
            f->port.feed(QByteArray("10,12,2023,10,0,0,2500,") + char(26));
        });
        scarico->Acquisisci();
        QVERIFY(bloccato);
        // One of two records has arrived, so the progress reads 50 %.
        QCOMPARE(percento, " 50 %");
        // The input chunk size is 30000 during the dump; vibratingWireFile shows it back at 0
        // afterwards.
        QCOMPARE(blocco, 30000);
        // Record 9 stays 2500 Hz and record 10 becomes 6250 digits, while the unit line already
        // names digits.
        QCOMPARE(leggi(sens()), Intestazione +
                                    " 1 ,Numero Dati per Canale:       2\r\n\r\n"
                                    "VALUE IN (HZ^2)/1000 'DIGITS'\r\n" +
                                    CinqueVuote +
                                    "09/12/2023 10.00.00   ,2500      \r\n"
                                    "10/12/2023 10.00.00   ,6250      \r\n");
    }

    void analogModelChannelLines()
    {
        // Model 0 writes one CANALE line per channel in place of the unit line.
        f->link.ModelloDatalogger = 0;
        f->ui.MUX_0->setText("2");
        f->ui.MUX_1->setText("0");
        f->ui.MUX_2->setText("1");
        f->ui.MUX_3->setText("%%");
        // Full-scale values that appear in the CANALE 01 and CANALE 32 lines.
        proprieta->FS_Volt[1] = 2.5;
        proprieta->FS_Fisico[32] = -100;
        f->port.replyTo("A", dump(1, 3, {rec(9, {"1.5", "0812.40", "3.14159"})}));
        scarico->Acquisisci();
        // Readings are rewritten as numbers: "0812.40" becomes 812.4 and "3.14159" becomes 3.142.
        const QByteArray vuoto(10, ' ');
        QCOMPARE(leggi(sens()),
                 Intestazione + " 3 ,Numero Dati per Canale:       1\r\n\r\n" + "CANALE: 00  " +
                     vuoto + "         0         0         0         0\r\n" + "CANALE: 01  " +
                     vuoto + "         0       2.5         0         0\r\n" + "CANALE: 32  " +
                     vuoto + "         0         0         0      -100\r\n" + CinqueVuote +
                     "09/12/2023 10.00.00   ,1.5       ,812.4     ,3.142     \r\n");
    }

    // A code that is neither model: readings as on the analog model, header
    // as on the vibrating-wire one.
    void otherModelCode()
    {
        // Any code other than 0 and 1, here 2.
        f->link.ModelloDatalogger = 2;
        f->port.replyTo("A", dump(1, 1, {rec(9, {"7"})}));
        scarico->Acquisisci();
        QVERIFY(leggi(sens()).contains("\r\nVALUE IN HZ \r\n"));
        // "7" is written as 7.0.
        QVERIFY(leggi(sens()).endsWith("   ,7.0       \r\n"));
    }

    void temperatureFile()
    {
        f->ui.PLUVIOMETRO->setChecked(true); // plays no part here
        // The digits option is on too, but the temperatures are not squared.
        f->ui.TipoF_1->setChecked(true);
        // Readings inside -30.0..80.0 are written with three integer digits; -30.1 and 80.1 become
        // **N.C.**, and "%%" becomes 000.0.
        f->port.replyTo(
            "a", dump(2, 3, {rec(9, {"80.0", "80.1", "-30.0"}), rec(10, {"-30.1", "23.5", "%%"})}));
        QStringList testi;
        connect(f->ui.Nome_File_Dati, &QLineEdit::textChanged,
                [&](const QString& t) { testi << t; });
        scarico->Acquisisci_Temp();
        QCOMPARE(f->port.written(), QByteArray("a"));
        // The temperature header has no blank line and no unit line before the five blank lines.
        QCOMPARE(leggi(temp()), Intestazione + " 3 ,Numero Dati per Canale:       2\r\n" +
                                    CinqueVuote +
                                    "09/12/2023 10.00.00   ,080.0     ,**N.C.**  ,-030.0    \r\n"
                                    "10/12/2023 10.00.00   ,**N.C.**  ,023.5     ,000.0     \r\n");
        // The name field shows the full path, then "Wait Please", the checks and "Registrazione
        // eseguita", and at last the bare name.
        QCOMPARE(testi, (QStringList{temp(), "Wait Please", "Check Dati: OK", "Check Dati 3: OK",
                                     "Registrazione eseguita", "STAZ1_09_12_23_TEMP.txt"}));
        verificaFine("STAZ1_09_12_23_TEMP.txt");
    }

    void noRecords()
    {
        // With no records the progress field is never written, so this marker must survive.
        f->ui.Text1->setText(" ");
        f->port.replyTo("A", dump(0, 0, {}));
        scarico->Acquisisci();
        // An empty dump still writes a complete header.
        QCOMPARE(leggi(sens()), Intestazione +
                                    " 0 ,Numero Dati per Canale:       0\r\n\r\n"
                                    "VALUE IN HZ \r\n" +
                                    CinqueVuote);
        QCOMPARE(f->ui.Text1->text(), " ");
        verificaFine("STAZ1_09_12_23_SENS.txt");
    }

    // More than the 5000 records and 128 channels of a fixed store are kept.
    void noFixedStore()
    {
        QList<QList<QByteArray>> tanti;
        // 5001 records of one channel, each value its own index, so the last line must carry 5000.
        for (int r = 0; r < 5001; ++r)
            tanti << rec(1, {QByteArray::number(r)});
        f->port.replyTo("A", dump(5001, 1, tanti));
        scarico->Acquisisci();
        QList<QByteArray> righe = leggi(sens()).split('\n');
        // Header, blank and unit lines (3), five blanks, 5001 records and the empty piece after
        // the final newline: 5010 pieces.
        QCOMPARE(righe.size(), 1 + 2 + 5 + 5001 + 1);
        QCOMPARE(righe[righe.size() - 2], QByteArray("01/12/2023 10.00.00   ,5000      \r"));

        QList<QByteArray> larghi;
        for (int c = 0; c < 130; ++c)
            larghi << QByteArray::number(c);
        f->port.replyTo("A", dump(1, 130, {rec(2, larghi)}));
        scarico->Acquisisci();
        righe = leggi(sens()).split('\n');
        QCOMPARE(righe[8].count(','), 130);
        QVERIFY(righe[8].endsWith(",129       \r"));
    }

    // The logger falls silent or the line fails mid-dump: the complete
    // records go to a new file, the old file stays, the box says so.
    void interruptedDownload_data()
    {
        // With one channel and the event counter, a dump of 3 records has 2 counts and then 8
        // fields per record, so 2 + 8 + 3 stops three fields into record 2.
        QTest::addColumn<QString>("guasto"); // after the fields: silence, the line fails,
                                             // or the input is flushed and the rest comes
        QTest::addColumn<int>("campi");      // fields that arrive
        QTest::addColumn<int>("salvate");    // complete records kept, -1: nothing saved
        QTest::addColumn<QString>("motivo"); // in the message
        const QString silenzio = "il datalogger non risponde";
        QTest::newRow("silent on the first field") << "silenzio" << 0 << -1 << silenzio;
        QTest::newRow("silent after N") << "silenzio" << 1 << -1 << silenzio;
        // After both counts, an interruption still writes a partial file, with 0 records.
        QTest::newRow("silent after the counts") << "silenzio" << 2 << 0 << silenzio;
        QTest::newRow("silent inside record 2") << "silenzio" << 2 + 8 + 3 << 1 << silenzio;
        QTest::newRow("silent before the event count of record 2")
            << "silenzio" << 2 + 8 + 7 << 1 << silenzio;
        QTest::newRow("cable pulled inside record 3")
            << "cavo" << 2 + 16 + 1 << 2 << "Input/output error";
        QTest::newRow("cancelled inside record 3")
            << "annulla" << 2 + 16 + 1 << 2 << "annullato dall'utente";
        QTest::newRow("input flushed inside record 2")
            << "svuotato" << 2 + 8 + 3 << 1 << "Risposta perduta";
    }
    // Event counter on, so each record is 8 fields as counted in the data rows.
    void interruptedDownload()
    {
        QFETCH(QString, guasto);
        QFETCH(int, campi);
        QFETCH(int, salvate);
        QFETCH(QString, motivo);
        f->ui.PLUVIOMETRO->setChecked(true);
        // A file from an earlier download under the same name; no interruption may change it.
        scrivi(sens(), "scaricato stamattina");
        const QList<QByteArray> tutti =
            dump(3, 1, {rec(9, {"2500", "1"}), rec(10, {"2501", "2"}), rec(11, {"2502", "3"})})
                .split(',');
        // Only the first campi fields are sent, each with its comma: 13 fields are record 9
        // complete plus three fields of record 10.
        f->port.replyTo("A", tutti.mid(0, campi).join(',') + (campi ? "," : ""));
        if (guasto == "cavo")
            f->clock.scheduleIn(1, [&] { f->port.injectError("Input/output error"); });
        if (guasto == "annulla")
            f->clock.scheduleIn(1, [&] {
                // The cancel button is enabled only while the dump runs.
                QVERIFY(f->ui.AnnullaScarico->isEnabled());
                f->ui.AnnullaScarico->click();
            });
        if (guasto == "svuotato") {
            // Half a field, then the flush, then the rest of the dump: no
            // field may be stitched together across the flush.
            f->port.feedIn(0.5, "250");
            f->clock.scheduleIn(1, [&] {
                f->link.Svuota_Buffer();
                f->port.feed("3," + tutti.mid(campi + 1).join(','));
            });
        }

        scarico->Acquisisci();

        // An interruption never overwrites the complete-dump file.
        QCOMPARE(leggi(sens()), QByteArray("scaricato stamattina"));
        QCOMPARE(f->dialogs.boxes().size(), 1);
        const ScriptedDialogs::Box box = f->dialogs.boxes().first();
        QCOMPARE(box.title, "Attenzione");
        QCOMPARE(box.buttons, Dialogs::Buttons::Ok);
        QVERIFY2(box.text.startsWith("Scaricamento interrotto"), qPrintable(box.text));
        QVERIFY2(box.text.contains(motivo), qPrintable(box.text));
        // A pulled cable is named as a lost link, with the system's text as a
        // detail; one box, not a second one when the operation ends.
        QCOMPARE(box.text.contains("Collegamento con il datalogger perso (cavo scollegato"),
                 guasto == "cavo" || guasto == "svuotato");
        // The partial records go to a separate _INTERROTTO file next to the untouched file.
        const QString aParte = percorso("STAZ1_09_12_23_SENS_INTERROTTO.txt");
        if (salvate < 0) {
            QCOMPARE(elenco(), QStringList{"STAZ1_09_12_23_SENS.txt"});
            QVERIFY(box.text.contains("Nessun dato salvato."));
            // When nothing is saved the name field is left empty.
            QCOMPARE(f->ui.Nome_File_Dati->text(), QString());
        } else {
            QCOMPARE(elenco(), (QStringList{"STAZ1_09_12_23_SENS.txt",
                                            "STAZ1_09_12_23_SENS_INTERROTTO.txt"}));
            QVERIFY2(
                box.text.contains(
                    QString("Salvate %1 registrazioni su 3 nel file %2.").arg(salvate).arg(aParte)),
                qPrintable(box.text));
            const QList<QByteArray> righe = leggi(aParte).split('\n');
            // The partial file's header counts the saved records, not the three announced.
            QCOMPARE(righe[0], Intestazione + " 1 ,Numero Dati per Canale:       " +
                                   QByteArray::number(salvate) + "\r");
            // Eight header lines, the saved records and the empty piece after the last newline.
            QCOMPARE(righe.size(), 8 + salvate + 1);
            if (salvate > 0)
                QCOMPARE(righe[8], QByteArray("09/12/2023 10.00.00   ,2500      ,1         \r"));
            QCOMPARE(f->ui.Nome_File_Dati->text(), aParte);
        }
        // Every interrupted or empty result leaves the field in the ToRead colour, cancel disabled
        // and both buttons enabled.
        QCOMPARE(FieldColours::colourOf(f->ui.Nome_File_Dati), FieldColours::ToRead);
        QVERIFY(!f->ui.AnnullaScarico->isEnabled());
        QVERIFY(f->ui.Acquisisci->isEnabled());
        QVERIFY(f->ui.Acquisisci_Temp->isEnabled());
    }

    // A second interrupted download replaces nothing, not even the first one's file.
    void interruptedTwiceNewNames()
    {
        // Five records announced, one sent, and no terminator, so the dump stops on silence.
        f->port.replyTo("a", dump(5, 1, {rec(9, {"20"})}, false));
        scarico->Acquisisci_Temp();
        f->port.replyTo("a", dump(5, 1, {rec(9, {"21"}), rec(10, {"22"})}, false));
        scarico->Acquisisci_Temp();
        // Neither interrupted run creates the complete _TEMP file; the second run takes the _2
        // suffix instead of replacing the first.
        QCOMPARE(elenco(), (QStringList{"STAZ1_09_12_23_TEMP_INTERROTTO.txt",
                                        "STAZ1_09_12_23_TEMP_INTERROTTO_2.txt"}));
        QVERIFY(leggi(percorso("STAZ1_09_12_23_TEMP_INTERROTTO.txt")).endsWith(",020.0     \r\n"));
        QVERIFY(
            leggi(percorso("STAZ1_09_12_23_TEMP_INTERROTTO_2.txt")).endsWith(",022.0     \r\n"));
    }

    // A garbage count is not a memory request: the store grows only with
    // records that arrive.
    void garbageCountAllocatesNothing()
    {
        // Both counts are huge and no record follows, so the dump is interrupted before any
        // record.
        f->port.replyTo("A", "99999999999,99999999,");
        scarico->Acquisisci();
        QCOMPARE(f->dialogs.boxes().size(), 1);
        // The message repeats the announced count as received, beyond the 32-bit range.
        QVERIFY(
            f->dialogs.boxes().first().text.contains("Salvate 0 registrazioni su 99999999999 "));
    }

    // A file that cannot be created: the same messages for both downloads,
    // and nothing is sent to the logger.
    void badFileName_data()
    {
        // identificatore is the station name; cartella "-" clears the folder box and any other
        // text is a subfolder of the test folder that does not exist.
        QTest::addColumn<bool>("temperature");
        QTest::addColumn<QString>("identificatore");
        QTest::addColumn<QString>("cartella"); // empty: the test folder
        QTest::addColumn<QString>("testo");    // empty: the "non valido" text
        QTest::newRow("slash") << false << "../STAZ1"
                               << ""
                               << "";
        QTest::newRow("dot dot") << true << ".."
                                 << ""
                                 << "";
        QTest::newRow("backslash") << false << "a\\b"
                                   << ""
                                   << "";
        QTest::newRow("star") << true << "ST*1"
                              << ""
                              << "";
        QTest::newRow("colon") << false << "ST:1"
                               << ""
                               << "";
        QTest::newRow("missing folder") << false << "STAZ1"
                                        << "manca/dentro"
                                        << "Dispositivo non presente!";
        QTest::newRow("missing folder, temperatures") << true << "STAZ1"
                                                      << "manca"
                                                      << "Dispositivo non presente!";
        QTest::newRow("no folder") << true << "STAZ1"
                                   << "-"
                                   << "Dispositivo non presente!";
    }
    void badFileName()
    {
        QFETCH(bool, temperature);
        QFETCH(QString, identificatore);
        QFETCH(QString, cartella);
        QFETCH(QString, testo);
        f->ui.Nome_Centralina->setText(identificatore);
        if (cartella == "-")
            f->ui.Dir1->clear();
        else if (!cartella.isEmpty())
            f->ui.Dir1->setText(percorso(cartella));
        f->port.replyTo(temperature ? "a" : "A", dump(1, 1, {rec(9, {"1"})}));
        QString mostrato;
        // Keeps only the first text shown, the full path that was refused.
        connect(f->ui.Nome_File_Dati, &QLineEdit::textChanged, [&](const QString& t) {
            if (mostrato.isEmpty())
                mostrato = t;
        });

        temperature ? scarico->Acquisisci_Temp() : scarico->Acquisisci();

        // The name is checked before any command is sent, so the port stays untouched.
        QCOMPARE(f->port.written(), QByteArray());
        QCOMPARE(f->dialogs.boxes().size(), 1);
        const ScriptedDialogs::Box box = f->dialogs.boxes().first();
        QCOMPARE(box.title, "Attenzione");
        QCOMPARE(box.icon, Dialogs::Icon::None);
        QCOMPARE(box.buttons, Dialogs::Buttons::Ok);
        if (testo.isEmpty()) {
            // The box quotes the refused full path, and the name field is cleared afterwards.
            QCOMPARE(box.text, "Nome " + mostrato + " non valido");
            QVERIFY(mostrato.startsWith(dir->path()));
            QCOMPARE(f->ui.Nome_File_Dati->text(), QString());
        } else {
            QCOMPARE(box.text, testo);
        }
        QCOMPARE(elenco(), QStringList());
        // No file and no folder are created, not even the missing "manca/dentro".
        QVERIFY(QDir(dir->path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
        QVERIFY(f->ui.Acquisisci->isEnabled());
    }

    // Decimal points stay points under a locale with a decimal comma.
    void pointUnderACommaLocale()
    {
        // The default locale is saved so it can be put back right after the download.
        const QLocale prima;
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        f->ui.TipoF_1->setChecked(true);
        f->port.replyTo("A", dump(1, 1, {rec(9, {"2500.1"})}));
        scarico->Acquisisci();
        // Restored before the check, so a failure does not leave the comma locale for later tests.
        QLocale::setDefault(prima);
        // 2500.1 squared over 1000 is 6250.50001, still written with a point.
        QVERIFY(leggi(sens()).endsWith("   ,6250.50001\r\n"));
    }
};

// Generates main, which runs every private slot with init before each one.
QTEST_MAIN(TestScaricoDati)
#include "test_scaricodati.moc"
