/*
 * Tests FinestreSensori, which opens the sensor-properties and alarms windows (both
 * FinestraCanali) from the main window's buttons. Each test builds a PaginaConfig, locks the two
 * opening buttons and LEGGI_GSM, and shows the main window so its hiding can be checked. Closed
 * channel windows are deleted later, and eliminaChiuse flushes those deletions so QPointers turn
 * null. cleanup destroys finestre before pagina because finestre holds pagina's ui, link and
 * dialogs.
 */
#include "PaginaConfig.h"
#include "common/BloccoComandi.h"
#include "config/Allarmi_An.h"
#include "config/FinestreSensori.h"
#include "config/Sensori_An.h"
#include "download/ProprietaSensori.h"
#include "startup/ui_Form1.h" // seen by AUTOUIC here, not inside PaginaConfig.h

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

// The life of the two per-channel windows: opened from the main window's
// buttons in its place, their captions, limits and fixed texts, and a fresh
// window on every opening; closing one while it talks to the logger.
class TestFinestreSensori : public QObject
{
    Q_OBJECT

    std::unique_ptr<PaginaConfig> pagina;
    // The FinestreSensori constructor takes proprieta, so it must outlive finestre, which cleanup
    // guarantees by resetting finestre first.
    ProprietaSensori proprieta;
    std::unique_ptr<FinestreSensori> finestre;

    QPushButton* pulsante(bool sensori) const
    {
        // Leggi_poprietà opens the sensor window, and Leggi_Allarmi opens the alarms window.
        return sensori ? pagina->ui.Leggi_poprietà : pagina->ui.Leggi_Allarmi;
    }
    FinestraCanali* aperta(bool sensori) const
    {
        // Both windows share the FinestraCanali base, so the tests can handle them alike.
        return sensori ? static_cast<FinestraCanali*>(finestre->sensori())
                       : static_cast<FinestraCanali*>(finestre->allarmi());
    }
    static void eliminaChiuse()
    {
        // This runs pending deleteLater deletions without entering an event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private slots:
    void init()
    {
        pagina = std::make_unique<PaginaConfig>();
        // LEGGI_GSM is included so the lock covers a control outside the two windows as well.
        pagina->link.guardia().impostaBlocco(
            BloccoComandi::di({pulsante(true), pulsante(false), pagina->ui.LEGGI_GSM}));
        finestre = std::make_unique<FinestreSensori>(pagina->ui, &pagina->finestra, pagina->link,
                                                     pagina->dialogs, proprieta);
        // The main window is shown so the test can check it is hidden while a channel window is
        // open.
        pagina->finestra.show();
    }

    void cleanup()
    {
        finestre.reset();
        pagina.reset();
    }

    void windowTakesTheMainWindowsPlace_data()
    {
        QTest::addColumn<bool>("sensori");
        QTest::addColumn<QString>("titolo");
        // Each entry names a box prefix and its maxLength. For example, "CA=13" checks every "CA_"
        // box for a limit of 13.
        QTest::addColumn<QStringList>("limiti"); // "prefix=limit" of the boxes
        QTest::newRow("sensor properties")
            << true << "Proprietà dei sensori"
            << QStringList{"NomeCanali=10", "CA=13", "CB=13", "CC=13", "CD=13"};
        QTest::newRow("alarms") << false << "Allarmi dei sensori"
                                << QStringList{"AllarmeAttivo=10", "CA=13", "CB=13",
                                               "SMS_PERSONALIZZATO=25"};
    }

    void windowTakesTheMainWindowsPlace()
    {
        QFETCH(bool, sensori);
        QFETCH(QString, titolo);
        QFETCH(QStringList, limiti);

        pulsante(sensori)->click();

        QPointer<FinestraCanali> finestra = aperta(sensori);
        QVERIFY(finestra);
        QCOMPARE(finestra->windowTitle(), titolo);
        QVERIFY(finestra->isVisible() && finestra->isEnabled());
        QVERIFY(!pagina->finestra.isVisible());
        // The lock was taken while the window opened and released afterward, so the button is
        // enabled again.
        QVERIFY(pulsante(sensori)->isEnabled()); // locked and released around the opening

        const QList<QLineEdit*> caselle = finestra->findChildren<QLineEdit*>();
        int controllate = 0;
        for (const QString& limite : limiti) {
            const QString prefisso = limite.section('=', 0, 0) + '_';
            // SMS_ boxes come in 5 rows, and the others in 16, one per channel.
            const int righe = prefisso.startsWith("SMS") ? 5 : 16;
            int trovate = 0;
            for (const QLineEdit* c : caselle) {
                if (!c->objectName().startsWith(prefisso))
                    continue;
                ++trovate;
                QCOMPARE(c->maxLength(), limite.section('=', 1).toInt());
                QCOMPARE(c->text(), QStringLiteral("Da Leggere"));
                QCOMPARE(PaginaConfig::colore(c), FieldColours::ToRead);
            }
            QCOMPARE(trovate, righe);
            controllate += trovate;
        }
        // Every line edit in the window must belong to one of the listed prefixes, so no box goes
        // unchecked.
        QCOMPARE(controllate, caselle.size());
        for (int p = 0; p < 16; ++p)
            QCOMPARE(
                finestra->findChild<QLabel*>(QStringLiteral("Numero_Canali_%1").arg(p))->text(),
                QString::number(p));
        // Each MUX button is named "<prefix>_m" with the text "Leggi MUXm". compare returns 0 on
        // equality, hence the negation.
        for (int m = 0; m < 4; ++m)
            QVERIFY(
                !finestra
                     ->findChild<QPushButton*>(
                         QStringLiteral("%1_%2").arg(sensori ? "Leggi_prop" : "Leggi_all").arg(m))
                     ->text()
                     .compare(QStringLiteral("Leggi MUX%1").arg(m)));

        finestra->close();
        // Closing the channel window brings the main window back.
        QVERIFY(pagina->finestra.isVisible());
        QVERIFY(!finestra->isVisible());
        eliminaChiuse();
        QVERIFY(!finestra); // discarded
    }

    void sensorWindowStatesItsFixedTexts()
    {
        finestre->Leggi_poprietà();
        QStringList testi;
        for (const QLabel* l : finestre->sensori()->findChildren<QLabel*>())
            testi << l->text();
        QVERIFY(testi.contains(
            "VALUE=((VOLT_OUT-ZERO_VOLT)/(FS_VOLT-ZERO_VOLT))*(FS_PH-ZERO_PH)+ZERO_PH"));
        QVERIFY(testi.contains(
            "Le modifiche sui fondi scala non hanno effetto sui sensori a corda vibrante"));
        for (const char* colonna : {"Nome", "Zero_Volt", "FS_Volt", "Zero_Fisico", "FS_Fisico"})
            QVERIFY2(testi.contains(colonna), colonna);
    }

    void everyOpeningIsAFreshWindow_data()
    {
        QTest::addColumn<bool>("sensori");
        QTest::newRow("sensor properties") << true;
        QTest::newRow("alarms") << false;
    }

    void everyOpeningIsAFreshWindow()
    {
        QFETCH(bool, sensori);
        pulsante(sensori)->click();
        QPointer<FinestraCanali> prima = aperta(sensori);
        // The text typed here must not reach the next opening.
        prima->findChild<QLineEdit*>("CA_0")->setText("7");
        prima->close();
        eliminaChiuse();

        pulsante(sensori)->click();
        QVERIFY(!prima);
        QCOMPARE(aperta(sensori)->findChild<QLineEdit*>("CA_0")->text(),
                 QStringLiteral("Da Leggere"));
    }

    void closingDuringAReadIsRefused_data() { everyOpeningIsAFreshWindow_data(); }

    void closingDuringAReadIsRefused()
    {
        QFETCH(bool, sensori);
        // MUX_0 set to "2" makes the read cover channels 0 and 1, hence "R 0,R 1," or "J 0,J 1,".
        pagina->ui.MUX_0->setText("2");
        pulsante(sensori)->click();
        QPointer<FinestraCanali> finestra = aperta(sensori);
        const int campi = sensori ? 5 : 3;
        // For example, with 5 fields QByteArray(5, ',') is ",,,,,", which becomes "1,1,1,1,1,".
        const QByteArray risposta = QByteArray(campi, ',').replace(",", "1,");
        // The first reply arrives at 1.0 s on the virtual clock, so the close at 0.5 s lands while
        // it is awaited.
        pagina->port.replyTo(sensori ? "R 0," : "J 0,", risposta, 1.0);
        pagina->port.replyTo(sensori ? "R 1," : "J 1,", risposta);
        // The user closes the window while the first channel's reply is awaited.
        pagina->clock.scheduleIn(0.5, [&] {
            finestra->close();
            eliminaChiuse(); // the main loop would get to it while we wait
        });

        if (sensori)
            finestre->sensori()->Leggi_prop(0);
        else
            finestre->allarmi()->Leggi_all(0);

        QVERIFY(finestra);
        QVERIFY(finestra->isVisible());
        QVERIFY(!pagina->finestra.isVisible());
        // The refused close did not stop the read: the second channel was still requested.
        QCOMPARE(pagina->scritto(), QByteArray(sensori ? "R 0,R 1," : "J 0,J 1,"));
        // The refusal shows GuardiaOperazioni's text.
        QCOMPARE(pagina->dialogs.boxes().last().text, GuardiaOperazioni::testoChiusuraRifiutata());

        // Once the read has finished, the same close succeeds and the main window returns.
        QVERIFY(finestra->close());
        QVERIFY(pagina->finestra.isVisible());
        eliminaChiuse();
        QVERIFY(!finestra);
    }
};

QTEST_MAIN(TestFinestreSensori)
#include "test_finestresensori.moc"
