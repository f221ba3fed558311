/*
 * Drives the modem window end to end against the logger simulator over a pseudo-terminal serial
 * port, with the simulator's Hayes modem answering on COM 1. Each test calls apri to build the
 * simulator, write the directory and port files, and create the windows, then acts through the
 * window's slots. sorveglia replaces the window's own timer: it waits on the simulated clock for
 * modem output and calls Timer1_Timer by hand. cleanup resets the objects in exactly the reverse
 * order apri created them, so the modem window goes first and the simulator last.
 */
#include "ScaricoRemoto.h"
#include "SimulatorLink.h"
#include "common/FunzioniAvanzate.h"
#include "remote/Modem.h"
#include "startup/Form1.h"
#include "startup/ui_Form1.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <memory>

// The modem window over a real serial port (a pseudo-terminal) to the
// logger simulator behind its Hayes modem, on COM 1: the probes, the dial,
// "CONNECT", the connection start, a download over the call, "NO CARRIER",
// "Stop" and "Riprova".
class TestModemE2E : public QObject
{
    Q_OBJECT

    static constexpr int Record = 6;
    static constexpr int Canali = 5;

    // Builds the options shared by the modem run and the cable twin in the download test. Both get
    // the same record and channel counts, so their downloads can be compared byte for byte, and
    // only the modem flag differs. Dialling the number listed in noCarrierNumbers, which is entry
    // 6's, makes the modem answer NO CARRIER.
    static LoggerSimulator::Options opzioni(bool modem)
    {
        LoggerSimulator::Options o;
        o.records = Record;
        o.channels = Canali;
        o.modem = modem;
        o.modemOptions.dialDelayMs = 100;
        o.modemOptions.guardMs = 0; // the test's clock skips the pauses around "+++"
        o.modemOptions.noCarrierNumbers = {"0300000002"};
        return o;
    }

    // Fixed logger state that the checks read back. Both the modem run and viaCavo apply it, so
    // the two loggers match. For example, the clock's 35 minutes show as data_4 "35", and the
    // 30-minute interval shows as conversione_1 "030".
    static void impostaLogger(LoggerModel& m)
    {
        m.identifier = "DIGA4";
        m.setClock({9, 12, 2026, 14, 35, 0});
        m.nextAcquisition = {10, 12, 2026, 16, 5, 0};
        m.intervalHours = 2;
        m.intervalMinutes = 30;
        m.intervalSecs = 15;
        m.preheatMs = 250;
        m.acquisitionEnabled = true;
    }

    // When the file cannot be opened, nothing is written and no error is reported.
    static void scrivi(const QString& percorso, const QByteArray& byte)
    {
        QFile file(percorso);
        if (file.open(QIODevice::WriteOnly))
            file.write(byte);
    }

    // Created by apri and reset by cleanup. Form1 is built from *funzioni, and Modem from *form1
    // and *dialogo, so these objects are released in reverse order.
    std::unique_ptr<SimulatorLink> banco;
    std::unique_ptr<FunzioniAvanzate> funzioni;
    std::unique_ptr<Form1> form1;
    std::unique_ptr<QWidget> dialogo;
    std::unique_ptr<Modem> modem;

    // The simulator behind its modem on COM 1, a whole directory (entry 4
    // answers, entry 6 gets NO CARRIER), pmodem.ini naming `porta`, and the
    // window loaded as after "Connessione Modem". The caller returns when
    // this failed.
    void apri(const QByteArray& porta)
    {
        // Modem mode: the simulator answers from behind its Hayes modem rather than directly on
        // the serial link.
        banco = std::make_unique<SimulatorLink>(opzioni(true));
        QString errore;
        // QVERIFY2 returns only from apri, not from the calling test, which is why each test
        // checks currentTestFailed right after apri.
        QVERIFY2(banco->start(&errore), qPrintable(errore));
        banco->sim().withModel(impostaLogger);
        QByteArray elenco;
        // Seventy entries of three lines each. Entry 4 holds a name and a number that connects,
        // entry 6 holds the NO CARRIER number, and every other entry is three blank lines.
        for (int i = 0; i < 70; ++i)
            elenco += i == 4   ? QByteArray("Diga nord\r\n0301234567\r\n\r\n")
                      : i == 6 ? QByteArray("Frana\r\n0300000002\r\n\r\n")
                               : QByteArray("\r\n\r\n\r\n");
        const QDir cartella(banco->folder());
        scrivi(cartella.filePath("modem.ini"), elenco);
        scrivi(cartella.filePath("pmodem.ini"), porta);
        Modulo1& link = banco->link();
        // The link is handed over in serial mode with the port already marked open.
        link.ModoTCP = false;
        link.PortaAperta = true;
        funzioni = std::make_unique<FunzioniAvanzate>(cartella.path());
        form1 = std::make_unique<Form1>(link, banco->dialogs(), *funzioni, cartella.path());
        dialogo = std::make_unique<QWidget>();
        modem = std::make_unique<Modem>(link, banco->dialogs(), *form1, *dialogo, cartella.path());
        // Today's date is pinned to 13/12/2026. This gives the data file name
        // DIGA4_13_12_26_VW.txt and the date written into the dialled entry's fourth box.
        modem->impostaOggi([] { return QDate(2026, 12, 13); });
    }

    // Looks for "CONNECT" as the 8-second watch does, each time the modem has
    // said something, until the call is up or the modem said `fine` (at most
    // 5 s); what the message box showed meanwhile.
    QString sorveglia(const QString& fine)
    {
        HardwareSerialPort& porta = banco->port();
        Clock& orologio = banco->clock();
        // The simulated clock counts in seconds; the 5 s ceiling ends the loop if the modem never
        // answers.
        const double limite = orologio.now() + 5;
        QString visto;
        while (modem->Timer1.isActive() && !visto.contains(fine) && orologio.now() < limite) {
            // Returns as soon as the port holds any byte, or when the limit passes.
            orologio.waitForInput(limite, porta, 0);
            // Let the rest of the answer in.
            orologio.waitForInput(orologio.now() + 0.05, porta, porta.bytesPending());
            // The tick is called directly because the test drives time itself. The loop ends when
            // the tick stops Timer1, when the accumulated text contains fine, or at the limit.
            modem->Timer1_Timer();
            // The box text from every tick is appended, so a message shown on an earlier tick is
            // still found if the box changes later.
            visto += messaggio();
        }
        return visto;
    }

    QString chiama(int voce, const QString& fine = QStringLiteral("CONNECT"))
    {
        // The result is whatever sorveglia accumulated after dialling the selected entry.
        modem->ui.Elenco->seleziona(voce);
        modem->Connetti();
        return sorveglia(fine);
    }

    QString messaggio() const { return modem->ui.Text1->toPlainText(); }

private slots:
    void cleanup()
    {
        modem.reset();
        dialogo.reset();
        form1.reset();
        funzioni.reset();
        banco.reset();
    }

    void loadAndCercaModemFindTheModem()
    {
        // With port 0 in pmodem.ini, building the window probes nothing.
        apri(" 0 \r\n");
        if (QTest::currentTestFailed())
            return;
        QVERIFY(messaggio().isEmpty()); // port 0: nothing probed at load
        // The simulator answers only on COM 1. So the probe puts " 1" in SERMODEM and rewrites
        // pmodem.ini in the same " n \r\n" layout.
        modem->CERCAMODEM();
        QCOMPARE(modem->ui.SERMODEM->text(), QString(" 1"));
        QVERIFY2(messaggio().startsWith("Modem Trovato su Com 1\n" +
                                        QString::fromLatin1(HayesModem::kIdentification)),
                 qPrintable(messaggio()));
        QCOMPARE(ScaricoRemoto::leggi(QDir(banco->folder()).filePath("pmodem.ini")),
                 QByteArray(" 1 \r\n"));
        QVERIFY(banco->port().isOpen());

        // The next opening probes COM 1 by itself.
        modem.reset();
        // The port is closed so that the new window must open it itself; this time the expected
        // SERMODEM text has no leading space.
        banco->port().close();
        modem = std::make_unique<Modem>(banco->link(), banco->dialogs(), *form1, *dialogo,
                                        banco->folder());
        QCOMPARE(modem->ui.SERMODEM->text(), QString("1"));
        QVERIFY(messaggio().startsWith("Modem Trovato su Com 1"));
    }

    void dialFillsTheMainWindowAndDownloadsAsOverTheCable()
    {
        apri(" 1 \r\n");
        if (QTest::currentTestFailed())
            return;
        // Entry 4 connects: on CONNECT the window fills Form1 from the logger and hides itself.
        chiama(4);
        QVERIFY2(form1->isVisible(), qPrintable(messaggio()));
        QVERIFY(modem->isHidden());
        QVERIFY(banco->sim().simulator()->modemCallUp());
        const Ui::Form1& ui = form1->ui;
        QCOMPARE(ui.Nome_Centralina->text(), QString("DIGA4"));
        QCOMPARE(ui.MUX_0->text(), QString("5"));
        QCOMPARE(ui.data_4->text(), QString("35"));
        QCOMPARE(ui.conversione_1->text(), QString("030"));
        QVERIFY(ui.data_logging->isChecked());
        QCOMPARE(ui.Nome_File_Dati->text(), QString("DIGA4_13_12_26_VW.txt"));
        QCOMPARE(modem->ui.Elenco->caselle[4][3]->text(), QString("13/12/2026"));
        QVERIFY(banco->dialogs().boxes().isEmpty());

        // A download over the call: the main window's own operation, and
        // the same logger over the cable.
        const QDateTime adesso(QDate(2026, 12, 13), QTime(9, 0, 0));
        // Downloads through the main window over the live call, then from the same logger setup
        // over a direct cable, and requires identical bytes. Needing more CR LF pairs than records
        // shows the data rows are present.
        const QByteArray scaricato =
            ScaricoRemoto::scarica(*form1, QDir(banco->folder()).filePath("modem"), adesso);
        QVERIFY2(banco->dialogs().boxes().isEmpty(),
                 qPrintable(banco->dialogs().boxes().value(0).text));
        QVERIFY(scaricato.count("\r\n") > Record);
        QString errore;
        const QByteArray viaCavo =
            ScaricoRemoto::viaCavo(opzioni(false), impostaLogger, ui, adesso, &errore);
        QVERIFY2(errore.isEmpty(), qPrintable(errore));
        QCOMPARE(scaricato, viaCavo);
    }

    void noCarrierIsShown()
    {
        apri(" 1 \r\n");
        if (QTest::currentTestFailed())
            return;
        // Entry 6 gets NO CARRIER. sorveglia stops on that text, and Timer1 is expected to keep
        // running because no call came up.
        const QString visto = chiama(6, QStringLiteral("NO CARRIER"));
        QVERIFY2(visto.contains("NO CARRIER"), qPrintable(visto));
        QVERIFY(!form1->isVisible());
        QVERIFY(modem->Timer1.isActive());
        QVERIFY(!banco->sim().simulator()->modemCallUp());
    }

    void stopHangsUpTheCall()
    {
        apri(" 1 \r\n");
        if (QTest::currentTestFailed())
            return;
        chiama(4);
        QVERIFY(banco->sim().simulator()->modemCallUp());
        modem->Interrompi();
        // "ATH" has gone out; let the modem act on it.
        HardwareSerialPort& porta = banco->port();
        // At most 100 waits of 0.05 s on the simulated clock, stopping as soon as the simulator
        // reports the call down.
        for (int i = 0; i < 100 && banco->sim().simulator()->modemCallUp(); ++i)
            banco->clock().waitForInput(banco->clock().now() + 0.05, porta, porta.bytesPending());
        QVERIFY(!banco->sim().simulator()->modemCallUp());
        QVERIFY(!modem->Timer1.isActive());
    }

    void riprovaFillsTheBoxesFromTheFixedForms()
    {
        apri(" 1 \r\n");
        if (QTest::currentTestFailed())
            return;
        chiama(4);
        QVERIFY(form1->isVisible());
        Ui::Form1& ui = form1->ui;
        // Boxes from several forms are emptied, so Riprova has to refill them from the logger.
        for (QLineEdit* casella :
             {ui.data_0, ui.conversione_0, ui.preaccensione, ui.Nome_Centralina, ui.Acq_possibili})
            casella->clear();
        // Shown first, so the check below proves that Riprova hides it.
        dialogo->show();
        modem->Riprova();
        QVERIFY2(ui.Nome_Centralina->text() == "DIGA4", qPrintable(messaggio()));
        // Traced from impostaLogger. The clock 9/12/2026 14:35 gives 09, 12, 2026, 14. The
        // interval's 2 h and 15 s give 2 and 15. The next acquisition 10/12/2026 16:05 gives 10,
        // 2026, 16, 05. The 250 ms preheat is padded to five digits.
        QCOMPARE(ui.data_0->text(), QString("09"));
        QCOMPARE(ui.data_1->text(), QString("12"));
        QCOMPARE(ui.data_2->text(), QString("2026"));
        QCOMPARE(ui.data_3->text(), QString("14"));
        QCOMPARE(ui.conversione_0->text(), QString("2"));
        QCOMPARE(ui.conversione_2->text(), QString("15"));
        QCOMPARE(ui.preaccensione->text(), QString("00250"));
        QCOMPARE(ui.data_prossima_0->text(), QString("10"));
        QCOMPARE(ui.data_prossima_2->text(), QString("2026"));
        QCOMPARE(ui.data_prossima_3->text(), QString("16"));
        QCOMPARE(ui.data_prossima_4->text(), QString("05"));
        QVERIFY(!ui.Acq_possibili->text().isEmpty());
        QVERIFY(dialogo->isHidden());
        QVERIFY(form1->isVisible());
    }
};

QTEST_MAIN(TestModemE2E)
#include "test_modem_e2e.moc"
