/*
 * Tests the historical chart window by writing a yearly data file in a temporary folder, loading
 * it with CaricaStorico::carica into a TabellaGrafico and building a GraficoStorico on top.
 * ScriptedDialogs takes the place of the message boxes and the save dialog, so tests read back
 * what would have been shown and choose the file to save. Each test ticks channel boxes, sets the
 * date fields, draws with cmdDisegna and checks the drawn table, the series, the label step or the
 * exported CSV byte for byte. cleanup drops the window and the dialog record between tests.
 */
#include "ScriptedDialogs.h"
#include "live/CaricaStorico.h"
#include "live/GraficoStorico.h"
#include "live/TabellaGrafico.h"
#include "live/ui_GraficoStorico.h"

#include <QCheckBox>
#include <QLegendMarker>
#include <QLineSeries>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// A yearly file of `righe` lines, one every six hours from 1 March 2026,
// with `canali` channels: reading of row r, channel c = 100 * c + r.
QByteArray fileAnnuale(int righe, int canali)
{
    // Header names carry a leading space, as in " CH0", and every line ends with a comma.
    QByteArray out = "Date,";
    for (int c = 0; c < canali; ++c)
        out += " CH" + QByteArray::number(c) + ',';
    out += "\r\n";
    const QDateTime inizio(QDate(2026, 3, 1), QTime(0, 0));
    for (int r = 0; r < righe; ++r) {
        // Rows six hours apart give four a day, so 20 rows run from 1 March 00:00 to 5 March
        // 18:00.
        out += inizio.addSecs(6 * 3600 * r).toString("dd/MM/yyyy HH:mm:ss").toLatin1() + ',';
        for (int c = 0; c < canali; ++c)
            out += QByteArray::number(100 * c + r) + ".5,";
        out += "\r\n";
    }
    return out;
}

} // namespace

// The historical chart: the loader of the yearly file, the date checks and
// ranges, the channels drawn, the label step and the export byte for byte.
class TestGraficoStorico : public QObject
{
    Q_OBJECT

    QTemporaryDir cartella;
    ScriptedDialogs dialogs;
    TabellaGrafico tabella;
    // Rebuilt by each carica and dropped in cleanup, so each load gets a fresh window.
    std::unique_ptr<GraficoStorico> grafico;
    // Lines the loader skipped; the count is passed to the chart, which shows it.
    int scartate = 0;

    QString percorso() const { return cartella.filePath("data_2026.txt"); }

    void carica(const QByteArray& contenuto)
    {
        QFile file(percorso());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(contenuto);
        file.close();
        // The loader must report the file as read even when it is empty or has no usable line.
        const CaricaStorico::Esito esito = CaricaStorico::carica(percorso(), tabella);
        QVERIFY(esito.letto);
        scartate = esito.scartate;
        grafico = std::make_unique<GraficoStorico>(tabella, dialogs, scartate);
        // The window must not delete itself on close, because the unique_ptr owns it and deletes
        // it.
        grafico->setAttribute(Qt::WA_DeleteOnClose, false);
    }

    void spunta(const QList<int>& canali)
    {
        // Ticks exactly the listed boxes and unticks every other one; listed indices past
        // caselle() are never reached.
        for (int m = 0; m < grafico->caselle(); ++m)
            grafico->chkCH(m)->setChecked(canali.contains(m));
    }

    QByteArray esporta()
    {
        const QString csv = cartella.filePath("uscita.csv");
        // The scripted save dialog returns this path to the next request.
        dialogs.saveNext(csv);
        grafico->ui->cmdEsporta->click();
        QFile file(csv);
        // A missing file gives a marker that matches no expected content.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<manca>");
    }

private slots:
    // Runs after every test function; tabella is reloaded by the next carica.
    void cleanup()
    {
        grafico.reset();
        dialogs.clear();
    }

    void loader_data()
    {
        QTest::addColumn<QByteArray>("contenuto");
        QTest::addColumn<int>("canali");
        QTest::addColumn<int>("righe");
        QTest::addColumn<int>("saltate");
        QTest::newRow("three channels") << fileAnnuale(3, 3) << 3 << 3 << 0;
        QTest::newRow("ten channels: a box each") << fileAnnuale(2, 10) << 10 << 2 << 0;
        // 70 channels in the file, but only the first 64 are kept.
        QTest::newRow("beyond 64 channels: 64 kept") << fileAnnuale(2, 70) << 64 << 2 << 0;
        // Four bad lines are skipped and the good line after them is still read, so 2 + 1 = 3
        // rows.
        QTest::newRow("lines skipped and counted")
            << fileAnnuale(2, 2) + "01/03/2026 12:00:00,1.0,\r\n" // a field short
                                   "ieri,1.0,2.0,\r\n"            // not a date
                                   "31/02/2026 12:00:00,1,2,\r\n" // no such day
                                   "\r\n"                         // empty
                                   "01/03/2026 13:00:00,1,2,\r\n"
            << 2 << 3 << 4;
        // A header alone gives one channel and no rows; a file with no comma at all gives no
        // channels.
        QTest::newRow("header only") << QByteArray("Date, CH0,\r\n") << 1 << 0 << 0;
        QTest::newRow("empty file") << QByteArray() << 0 << 0 << 0;
        QTest::newRow("no comma at all") << QByteArray("garbage\r\nmore\r\n") << 0 << 0 << 0;
    }

    void loader()
    {
        QFETCH(QByteArray, contenuto);
        QFETCH(int, canali);
        QFETCH(int, righe);
        QFETCH(int, saltate);
        carica(contenuto);
        QCOMPARE(tabella.NumCanaliGrafico, canali);
        QCOMPARE(tabella.NumRigheGrafico, righe);
        QCOMPARE(scartate, saltate);
        // At least eight boxes exist; those past the channel count are hidden.
        QCOMPARE(grafico->caselle(), std::max(8, canali));
        for (int m = 0; m < grafico->caselle(); ++m)
            QCOMPARE(grafico->chkCH(m)->isHidden(), m >= canali);
        QCOMPARE(grafico->ui->lblScartate->isHidden(), saltate == 0);
        if (saltate > 0)
            QVERIFY(grafico->ui->lblScartate->text().endsWith(QString::number(saltate)));
        if (canali > 0) {
            // Row 0 of the table is the header as written, leading spaces kept.
            QCOMPARE(tabella.cella(0, 0), QString("Date"));
            QCOMPARE(tabella.cella(0, canali), QString(" CH%1").arg(canali - 1));
        }
        // All ticked and drawn: nothing breaks, whatever the file.
        spunta({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 63});
        grafico->cmdDisegna();
        // With no rows in range the drawn table still holds one row, hence at least 1.
        QCOMPARE(grafico->tabellaDisegnata().size(), std::max(1, righe));
    }

    void controllaDate_data()
    {
        QTest::addColumn<QString>("dal");
        QTest::addColumn<QString>("al");
        QTest::addColumn<QString>("messaggio"); // empty: accepted
        QTest::newRow("both empty") << ""
                                    << ""
                                    << "";
        // A day and month written with one digit are accepted.
        QTest::newRow("dal only") << "2/3/2026"
                                  << ""
                                  << "";
        // Equal days form a valid one-day range.
        QTest::newRow("equal days") << "02/03/2026"
                                    << "02/03/2026"
                                    << "";
        QTest::newRow("bad dal") << "2 marzo"
                                 << ""
                                 << "Specificare una data di inizio valida.";
        QTest::newRow("bad al") << ""
                                << "31/02/2026"
                                << "Specificare una data di fine valida.";
        QTest::newRow("al before dal")
            << "03/03/2026"
            << "02/03/2026"
            << "La data di fine deve essere successiva alla data di inizio.";
    }

    void controllaDate()
    {
        QFETCH(QString, dal);
        QFETCH(QString, al);
        QFETCH(QString, messaggio);
        carica(fileAnnuale(20, 2));
        grafico->ui->txtDal->setText(dal);
        grafico->ui->txtAl->setText(al);
        spunta({0});
        grafico->cmdDisegna();
        // Accepted dates show no box, and drawing enables export.
        if (messaggio.isEmpty()) {
            QVERIFY(dialogs.boxes().isEmpty());
            QVERIFY(grafico->ui->cmdEsporta->isEnabled());
            return;
        }
        // A rejected date shows one box, draws nothing and leaves export off.
        QCOMPARE(dialogs.boxes().size(), 1);
        QCOMPARE(dialogs.boxes()[0].title, QString("Azione annullata"));
        QCOMPARE(dialogs.boxes()[0].text, messaggio);
        QVERIFY(!grafico->ui->cmdEsporta->isEnabled());
        QCOMPARE(grafico->tabellaDisegnata(), QList<QStringList>{{"0"}}); // nothing drawn
    }

    // Four lines a day from 1 to 5 March.
    void ranges_data()
    {
        QTest::addColumn<QString>("dal");
        QTest::addColumn<QString>("al");
        QTest::addColumn<QString>("prima"); // first date drawn; empty: empty chart
        QTest::addColumn<int>("righe");
        QTest::newRow("whole file") << ""
                                    << ""
                                    << "01/03/2026 00:00:00" << 20;
        // A range covers whole days with al included, so 02/03 gives its four rows from 00:00 to
        // 18:00.
        QTest::newRow("one day") << "02/03/2026"
                                 << "02/03/2026"
                                 << "02/03/2026 00:00:00" << 4;
        // From the 4th to the end of the file covers the 4th and 5th: eight rows.
        QTest::newRow("from a day on") << "04/03/2026"
                                       << ""
                                       << "04/03/2026 00:00:00" << 8;
        QTest::newRow("up to a day") << ""
                                     << "01/03/2026"
                                     << "01/03/2026 00:00:00" << 4;
        // A range with no rows leaves the single {"0"} row and no series.
        QTest::newRow("after the data") << "06/03/2026"
                                        << ""
                                        << "" << 0;
        QTest::newRow("before the data") << ""
                                         << "28/02/2026"
                                         << "" << 0;
    }

    void ranges()
    {
        QFETCH(QString, dal);
        QFETCH(QString, al);
        QFETCH(QString, prima);
        QFETCH(int, righe);
        carica(fileAnnuale(20, 2));
        grafico->ui->txtDal->setText(dal);
        grafico->ui->txtAl->setText(al);
        spunta({1});
        grafico->cmdDisegna();
        const QList<QStringList>& T = grafico->tabellaDisegnata();
        if (prima.isEmpty()) {
            QCOMPARE(T, QList<QStringList>{{"0"}});
            QVERIFY(grafico->grafico()->series().isEmpty());
            return;
        }
        QCOMPARE(T.size(), righe);
        QCOMPARE(T.first().first(), prima);
        // Each drawn row holds the date plus one value per ticked channel, here one.
        QCOMPARE(T.first().size(), 2);
        QVERIFY(grafico->ui->cmdEsporta->isEnabled());
    }

    void twoOfFiveChannelsDrawnWithTheirColours()
    {
        carica(fileAnnuale(3, 5));
        spunta({1, 3});
        grafico->cmdDisegna();
        QCOMPARE(grafico->canaliDisegnati(), (QList<int>{1, 3}));
        // Only ticked columns reach the table: in row 0, channel 1 is 100.5 and channel 3 is
        // 300.5.
        QCOMPARE(grafico->tabellaDisegnata().first(),
                 (QStringList{"01/03/2026 00:00:00", "100.5", "300.5"}));
        const QList<QAbstractSeries*> serie = grafico->grafico()->series();
        QCOMPARE(serie.size(), 2);
        const auto* prima = static_cast<QLineSeries*>(serie[0]);
        const auto* seconda = static_cast<QLineSeries*>(serie[1]);
        // Series names drop the header's leading space.
        QCOMPARE(prima->name(), QString("CH1"));
        QCOMPARE(seconda->name(), QString("CH3"));
        // Channels 1 and 3 each get their own fixed colour, and lines are drawn one pixel wide.
        QCOMPARE(prima->pen().color(), QColor(40, 40, 40));
        QCOMPARE(seconda->pen().color(), QColor(0, 140, 140));
        QCOMPARE(prima->pen().width(), 1);
        // One point per row: three rows give three points.
        QCOMPARE(prima->count(), 3);
    }

    void labelStep_data()
    {
        QTest::addColumn<int>("righe");
        QTest::addColumn<int>("passo");
        // The row counts are chosen so the step lands on a half, checking that it rounds to the
        // even neighbour; with 21 rows every row is labelled.
        QTest::newRow("21 rows: every one") << 21 << 1;
        QTest::newRow("51 rows: every 2nd (2.5 to even)") << 51 << 2;
        QTest::newRow("71 rows: every 4th (3.5 to even)") << 71 << 4;
    }

    void labelStep()
    {
        QFETCH(int, righe);
        QFETCH(int, passo);
        carica(fileAnnuale(righe, 1));
        spunta({0});
        grafico->cmdDisegna();
        QCOMPARE(grafico->passoEtichette(), passo);
    }

    void exportByteForByte_data()
    {
        QTest::addColumn<QList<int>>("canali");
        QTest::addColumn<QString>("dal");
        QTest::addColumn<QByteArray>("atteso");
        // The separator is a semicolon. The header never ends with one; data rows end with one
        // unless every channel is drawn, as the two rows show.
        QTest::newRow("two of five: every line ends with ;")
            << QList<int>{0, 3} << ""
            << QByteArray("Date;CH0;CH3\r\n"
                          "01/03/2026 00:00:00;0.5;300.5;\r\n"
                          "01/03/2026 06:00:00;1.5;301.5;\r\n");
        QTest::newRow("all five: no trailing ;")
            << QList<int>{0, 1, 2, 3, 4} << ""
            << QByteArray("Date;CH0;CH1;CH2;CH3;CH4\r\n"
                          "01/03/2026 00:00:00;0.5;100.5;200.5;300.5;400.5\r\n"
                          "01/03/2026 06:00:00;1.5;101.5;201.5;301.5;401.5\r\n");
        // A range with no data exports the header and a single "0;" row.
        QTest::newRow("range after the data: the single 0")
            << QList<int>{2} << "01/04/2026" << QByteArray("Date;CH2\r\n0;\r\n");
        // With no channel ticked the header is just Date.
        QTest::newRow("nothing ticked") << QList<int>{} << "" << QByteArray("Date\r\n0;\r\n");
    }

    void exportByteForByte()
    {
        QFETCH(QList<int>, canali);
        QFETCH(QString, dal);
        QFETCH(QByteArray, atteso);
        carica(fileAnnuale(2, 5));
        grafico->ui->txtDal->setText(dal);
        spunta(canali);
        grafico->cmdDisegna();
        QCOMPARE(esporta(), atteso);
        // The save dialog is given the title, the csv suffix and no proposed name.
        const ScriptedDialogs::SaveRequest& r = dialogs.saveRequests().last();
        QCOMPARE(r.title, QString("Esportazione dati"));
        QCOMPARE(r.defaultSuffix, QString("csv"));
        QVERIFY(r.proposedName.isEmpty());
        QCOMPARE(dialogs.boxes().last().title, QString("Esportazione dati"));
        // The closing box names the file with native separators.
        QCOMPARE(dialogs.boxes().last().text,
                 "Dati esportati nel file " +
                     QDir::toNativeSeparators(cartella.filePath("uscita.csv")) + ".");
    }

    void exportFollowsTheDrawing()
    {
        carica(fileAnnuale(2, 5));
        // Export stays off until something has been drawn.
        QVERIFY(!grafico->ui->cmdEsporta->isEnabled());
        spunta({0});
        grafico->cmdDisegna();
        QVERIFY(grafico->ui->cmdEsporta->isEnabled());
        grafico->chkCH(1)->click(); // the drawing no longer matches
        QVERIFY(!grafico->ui->cmdEsporta->isEnabled());

        // Cancelled: nothing written, no box.
        grafico->cmdDisegna();
        dialogs.clear();
        // The save dialog returns an empty path, and cmdEsporta must then write nothing.
        dialogs.saveNext(QString());
        grafico->cmdEsporta();
        QVERIFY(dialogs.boxes().isEmpty());

        // A file that cannot be written is said, not reported as done.
        const QString sbarrato = cartella.filePath("cartella.csv");
        // A folder at the chosen path makes opening it for writing fail.
        QVERIFY(QDir().mkpath(sbarrato));
        dialogs.saveNext(sbarrato);
        grafico->cmdEsporta();
        QCOMPARE(dialogs.boxes().size(), 1);
        QVERIFY(dialogs.boxes()[0].text.startsWith("Impossibile scrivere il file "));
    }
};

// QTEST_MAIN rather than the GUI-less form, since the chart is a widget.
QTEST_MAIN(TestGraficoStorico)
#include "test_graficostorico.moc"
