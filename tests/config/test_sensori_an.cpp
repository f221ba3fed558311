/*
 * Tests the Sensori_An window, opened through FinestreSensori on a PaginaConfig fake. Each test
 * writes channel counts into MUX_0 to MUX_3, opens the window with apri, and calls Leggi_prop or
 * ScriviProp with a multiplexer index. It then checks the requests written, the recorded pauses,
 * the texts in the sixteen rows, the ProprietaSensori table and the dialogs. The data show that
 * row p of multiplexer m maps to channel 16·m + p, for example rows 0–2 of MUX1 map to 16–18. One
 * ProprietaSensori outlives each window, so values written stay available to DataFileLayout after
 * the window closes.
 */
#include "PaginaConfig.h"
#include "config/FinestreSensori.h"
#include "config/Sensori_An.h"
#include "download/DataFileLayout.h"
#include "download/ProprietaSensori.h"
#include "startup/ui_Form1.h" // seen by AUTOUIC here, not inside PaginaConfig.h

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

// The sensor-properties window on the fake port: which channels are asked
// for, what goes into the rows, what a write sends and keeps in
// ProprietaSensori, and a comma refused before anything is sent.
class TestSensoriAn : public QObject
{
    Q_OBJECT

    std::unique_ptr<PaginaConfig> pagina;
    std::unique_ptr<ProprietaSensori> proprieta;
    std::unique_ptr<FinestreSensori> finestre;

    // Leggi_poprietà opens the window, and sensori() returns it; after a close, the next call
    // returns a new window.
    Sensori_An& apri()
    {
        finestre->Leggi_poprietà();
        return *finestre->sensori();
    }

    QLineEdit* mux(int m) const
    {
        // Index 0 to 3 selects MUX_0 to MUX_3.
        return QList<QLineEdit*>{pagina->ui.MUX_0, pagina->ui.MUX_1, pagina->ui.MUX_2,
                                 pagina->ui.MUX_3}[m];
    }

    static bool pulsantiAbilitati(const Sensori_An& s)
    {
        // True only if all four read buttons and all four write buttons are enabled.
        for (int m = 0; m < 4; ++m)
            if (!s.Leggi_prop_[m]->isEnabled() || !s.ScriviProp_[m]->isEnabled())
                return false;
        return true;
    }

    // Fills row p with the given texts.
    static void riga(Sensori_An& s, int p, const QStringList& testi)
    {
        // The column order is name, CA, CB, CC, CD, the same indices the comma test uses; testi
        // needs at least five entries.
        QLineEdit* const caselle[] = {s.NomeCanali[p], s.CA[p], s.CB[p], s.CC[p], s.CD[p]};
        for (int i = 0; i < 5; ++i)
            caselle[i]->setText(testi[i]);
    }

private slots:
    void init()
    {
        pagina = std::make_unique<PaginaConfig>();
        proprieta = std::make_unique<ProprietaSensori>();
        finestre = std::make_unique<FinestreSensori>(pagina->ui, &pagina->finestra, pagina->link,
                                                     pagina->dialogs, *proprieta);
    }

    // finestre was built from pagina's ui, window, link and dialogs, so it is released first.
    void cleanup()
    {
        finestre.reset();
        pagina.reset();
    }

    void readAsksForTheChannelsInUse_data()
    {
        QTest::addColumn<int>("m");
        QTest::addColumn<QString>("conta");
        QTest::addColumn<QByteArray>("atteso");
        // The count in MUX1 gives rows 0–2 and channels 16·1+0 to 16·1+2, which are "R 16," to "R
        // 18,".
        QTest::newRow("MUX1 holds 3") << 1 << "3" << QByteArray("R 16,R 17,R 18,");
        QTest::newRow("MUX3 holds 1") << 3 << "1" << QByteArray("R 48,");
        // A zero, letters or the "%%" marker all count as no channels, so nothing is requested.
        QTest::newRow("MUX0 holds 0") << 0 << "0" << QByteArray();
        QTest::newRow("MUX2 holds letters") << 2 << "abc" << QByteArray();
        QTest::newRow("MUX2 holds the time-out marker") << 2 << "%%" << QByteArray();
        QByteArray tutti;
        for (int c = 0; c < 16; ++c)
            tutti += "R " + QByteArray::number(c) + ",";
        // A count of 20 is cut to the sixteen rows, so channels 0 to 15 are requested.
        QTest::newRow("more than the sixteen rows") << 0 << "20" << tutti;
    }

    void readAsksForTheChannelsInUse()
    {
        QFETCH(int, m);
        QFETCH(QString, conta);
        QFETCH(QByteArray, atteso);
        mux(m)->setText(conta);
        Sensori_An& s = apri();

        s.Leggi_prop(m);

        QCOMPARE(pagina->scritto(), atteso);
        // Each request holds one 'R', so n is the number of channels asked for, and 0 when nothing
        // was sent.
        const int n = int(atteso.count('R'));
        // One pause of a tenth of a second after each channel.
        QCOMPARE(pagina->clock.pauses().count(0.1), n);
        // Every row from the count up to the end is marked "Non Attivo".
        for (int p = n; p < 16; ++p)
            QCOMPARE(s.NomeCanali[p]->text(), QStringLiteral("Non Attivo"));
        QVERIFY(pulsantiAbilitati(s));
    }

    void pulledCableDuringAReadIsToldOnce()
    {
        mux(1)->setText("3");
        Sensori_An& s = apri();
        pagina->port.replyTo("R 16,", "PIEZO 1,0.1,");
        // The error hits 0.5 s in, after the first channel has answered.
        pagina->clock.scheduleIn(0.5, [this] { pagina->port.injectError("Permission denied"); });

        s.Leggi_prop(1);

        // The loss is reported once and the window is released with its buttons enabled.
        QCOMPARE(pagina->avvisiLinkPerso(), 1);
        QCOMPARE(pagina->dialogs.boxes().size(), 1);
        QVERIFY(pulsantiAbilitati(s));
    }

    void readFillsRowsAndLeavesTheOthersValues()
    {
        mux(1)->setText("3");
        Sensori_An& s = apri();
        // Row 5 is pre-filled to see what a read does to rows past the count.
        riga(s, 5, {"VECCHIO", "0.5", "4.5", "0", "50"});
        pagina->port.replyTo("R 16,", "  PIEZO 1 , 0.100 ,  2.5,0,  350.0 ,");
        pagina->port.replyTo("R 17,", "TERMO,0,5,-20,80,");
        // An all-empty reply gives empty fields, so row 2 ends up with an empty name.
        pagina->port.replyTo("R 18,", ",,,,,");

        s.Leggi_prop(1);

        // The name as received, the values without their blanks.
        const QStringList riga0{s.NomeCanali[0]->text(), s.CA[0]->text(), s.CB[0]->text(),
                                s.CC[0]->text(), s.CD[0]->text()};
        QCOMPARE(riga0, (QStringList{"  PIEZO 1 ", "0.100", "2.5", "0", "350.0"}));
        QCOMPARE(s.CC[1]->text(), QStringLiteral("-20"));
        QCOMPARE(s.NomeCanali[2]->text(), QString());
        // Rows past the count: "Non Attivo" in the name, the values untouched.
        QCOMPARE(s.NomeCanali[5]->text(), QStringLiteral("Non Attivo"));
        QCOMPARE(s.CA[5]->text(), QStringLiteral("0.5"));
        QCOMPARE(s.CD[5]->text(), QStringLiteral("50"));
        // Row 3 is past the count of 3 but was never filled, so its values keep the "Da Leggere"
        // that a new window shows.
        QCOMPARE(s.CA[3]->text(), QStringLiteral("Da Leggere"));
        // Reading only fills the window; ProprietaSensori changes on a write alone.
        QVERIFY(proprieta->Zero_Volt[16] == 0.0); // a read does not touch the table
    }

    void buttonsLockedWhileReadingAndWriting()
    {
        mux(0)->setText("1");
        Sensori_An& s = apri();
        QList<bool> visti;
        auto guarda = [&] { visti << pulsantiAbilitati(s); };
        // The check fires 1 ms into the command, while the fake clock is running inside it.
        pagina->clock.scheduleIn(0.001, guarda);
        s.Leggi_prop(0);
        pagina->clock.scheduleIn(0.001, guarda);
        s.ScriviProp(0);
        // Both observations must see the buttons disabled.
        QCOMPARE(visti, (QList<bool>{false, false}));
        QVERIFY(pulsantiAbilitati(s));
    }

    void writeSendsTrimmedRowsToTheChosenMuxAndReadsBack()
    {
        mux(0)->setText("2");
        mux(1)->setText("2");
        Sensori_An& s = apri();
        pagina->port.replyTo("R 0,", " P0,1,2,3,4,");
        pagina->port.replyTo("R 1,", "P1,0.5,4.5,0,100,");
        // The rows are read from multiplexer 0 (channels 0 and 1) but written through multiplexer
        // 1.
        s.Leggi_prop(0);
        s.CA[0]->setText("  0.25 ");
        s.CD[1]->setText("abc");
        // Clearing the writes and noting the pause count keeps the read above out of the checks
        // below.
        pagina->port.clearWrites();
        pagina->clock.advanceTo(pagina->clock.now() + 1);
        const int pauseBefore = int(pagina->clock.pauses().size());

        s.ScriviProp(1);

        // Rows read from multiplexer 0 go to channels 16 and 17; the name is
        // trimmed on the way out, a value that is no number is sent as typed.
        QCOMPARE(pagina->scritto(),
                 QByteArray("r 16,P0,0.25,2,3,4,r 17,P1,0.5,4.5,0,abc,R 16,R 17,"));
        // Parameter pacing only between the writes, then a tenth of a second
        // before the read-back.
        const QList<double> pause = pagina->clock.pauses().mid(pauseBefore);
        // The text after each "r" is 17 plus 21 characters, so the first 0.1 s pause must be pause
        // number 39.
        const int primaLettura = int(pause.indexOf(0.1));
        QCOMPARE(primaLettura,
                 int(QByteArray("16,P0,0.25,2,3,4, 17,P1,0.5,4.5,0,abc,").size()) + 1);
        // Row 0's typed values go into channel 16.
        QCOMPARE(proprieta->Zero_Volt[16], 0.25);
        QCOMPARE(proprieta->FS_Volt[16], 2.0);
        QCOMPARE(proprieta->Zero_Fisico[16], 3.0);
        QCOMPARE(proprieta->FS_Fisico[16], 4.0);
        QCOMPARE(proprieta->FS_Volt[17], 4.5);
        // The non-numeric "abc" is sent as typed but stored in the table as 0.0.
        QCOMPARE(proprieta->FS_Fisico[17], 0.0);
        QCOMPARE(proprieta->Zero_Volt[0], 0.0); // multiplexer 0 itself not written
        QVERIFY(pulsantiAbilitati(s));

        // The next analog data file describes channels 16 and 17 with them.
        const QStringList righe = DataFileLayout::righeCanali({0, 2, 0, 0}, *proprieta);
        QCOMPARE(righe.size(), 2);
        QCOMPARE(righe[0], DataFileLayout::rigaCanale(16, *proprieta));
        QVERIFY2(righe[0].contains("0.25"), qPrintable(righe[0]));
    }

    void commaIsRefusedBeforeAnythingIsSent_data()
    {
        QTest::addColumn<int>("colonna");
        QTest::addColumn<QString>("campo");
        // The comma is put in row index 1, which the message reports as "riga 1" next to the
        // field's name.
        QTest::newRow("name") << 0 << "\"Nome\" della riga 1";
        QTest::newRow("zero volt") << 1 << "\"Zero_Volt\" della riga 1";
        QTest::newRow("full-scale volt") << 2 << "\"FS_Volt\" della riga 1";
        QTest::newRow("zero physical") << 3 << "\"Zero_Fisico\" della riga 1";
        QTest::newRow("full-scale physical") << 4 << "\"FS_Fisico\" della riga 1";
    }

    void commaIsRefusedBeforeAnythingIsSent()
    {
        QFETCH(int, colonna);
        QFETCH(QString, campo);
        mux(2)->setText("3");
        Sensori_An& s = apri();
        for (int p = 0; p < 3; ++p)
            riga(s, p, {"S", "1", "2", "3", "4"});
        QLineEdit* const caselle[] = {s.NomeCanali[1], s.CA[1], s.CB[1], s.CC[1], s.CD[1]};
        caselle[colonna]->setText("1,5");

        // The check covers all the rows first, so no row is sent; channel 32, the first of
        // multiplexer 2, keeps 0.0.
        s.ScriviProp(2);

        QCOMPARE(pagina->scritto(), QByteArray());
        QCOMPARE(proprieta->Zero_Volt[32], 0.0);
        QCOMPARE(pagina->dialogs.boxes().size(), 1);
        QCOMPARE(pagina->dialogs.boxes()[0].title, QStringLiteral("Attenzione"));
        QVERIFY2(pagina->dialogs.boxes()[0].text.contains(campo),
                 qPrintable(pagina->dialogs.boxes()[0].text));
        QCOMPARE(caselle[colonna]->text(), QStringLiteral("1,5")); // left for the user to mend
        QVERIFY(pulsantiAbilitati(s));
    }

    void commaInARowNotWrittenIsNoMatter()
    {
        mux(0)->setText("1");
        Sensori_An& s = apri();
        riga(s, 0, {"A", "1", "2", "3", "4"});
        // The count of 1 covers only row 0, so the comma in row 1 is never checked or sent.
        riga(s, 1, {"B,C", "1", "2", "3", "4"});
        s.ScriviProp(0);
        QVERIFY(pagina->scritto().startsWith("r 0,A,1,2,3,4,"));
        QVERIFY(pagina->dialogs.boxes().isEmpty());
    }

    void reopeningShowsDaLeggereAndKeepsTheTable()
    {
        mux(0)->setText("1");
        Sensori_An& s = apri();
        riga(s, 0, {"A", "1.5", "2", "3", "4"});
        s.ScriviProp(0);
        s.close();
        // Runs any pending deleteLater deletions so the closed window is gone before apri opens a
        // new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        Sensori_An& nuova = apri();
        for (int p = 0; p < 16; ++p)
            for (const QLineEdit* c : {nuova.NomeCanali[p], nuova.CA[p], nuova.CD[p]})
                QCOMPARE(c->text(), QStringLiteral("Da Leggere"));
        // The table still holds the value written before the close.
        QCOMPARE(proprieta->Zero_Volt[0], 1.5);
    }
};

// QTEST_MAIN supplies main(), and the moc include compiles the Q_OBJECT class defined in this
// file.
QTEST_MAIN(TestSensoriAn)
#include "test_sensori_an.moc"
