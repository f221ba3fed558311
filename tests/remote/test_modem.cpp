/*
 * Exercises the Modem window that BancoModem builds on a fake serial port and a fake clock. A test
 * usually lays out modem.ini, last.ini and pmodem.ini in the temporary folder, calls apri(),
 * queues port replies with replyTo, drives one slot of the window directly, and then compares the
 * bytes written, the pauses taken, the message text, the dialog boxes and the files rewritten. The
 * connection tests start from pronto, which selects entry 4 and forgets earlier writes; they then
 * move the clock and call Timer1_Timer by hand, so the CONNECT watch runs without real waiting.
 */
#include "BancoModem.h"
#include "common/FieldColours.h"
#include "link/GuardiaOperazioni.h"

#include <QtTest>

// The modem window on the fake port: loading the directory, the probes, the
// dial and the watch for "CONNECT", the hang-up, the connection start with
// the real main window, "Riprova" and the directory's files.
class TestModem : public QObject
{
    Q_OBJECT

    static QByteArray identificazione() { return "\r\nMODEM GSM 9600 REV 2\r\n\r\nOK\r\n"; }

    // One request sent during the connection start, and the reply queued for it.
    struct Passo
    {
        QByteArray richiesta;
        QByteArray risposta;
    };

    // The connection start's requests in order, and the logger's replies.
    static QList<Passo> avvio(const QByteArray& modello)
    {
        // Order matters: connectionStart builds its expected written bytes by joining these
        // requests in turn. The D reply carries the model number that connectionStart then expects
        // in link.ModelloDatalogger.
        return {{"H 0,", "16,"},
                {"H 1,", "5,"},
                {"H 2,", "0,"},
                {"H 3,", "0,"},
                {"G,", "9,12,2026,14,35,"},
                {"C,", "002,030,015,"},
                {"E,", "00250,"},
                {"W", "4.98,3.3,12.6,"},
                {"H0,", "16,"},
                {"M,", "5000,4990,"},
                {"K", "tim,pw,ibox.tim.it,ftp.example,utente,segreto,/dati,21,60,0,"},
                {"Q", "DIGA04,"},
                {"D,", modello + ","},
                {"U", "0,"},
                {"O", "1,"}};
    }

    // A whole directory, the modem's port 2 probed at load (no modem there:
    // the port stays open), entry 4 selected; the writes so far forgotten.
    static void pronto(BancoModem& b)
    {
        b.elencoCompleto();
        // The port number padded with blanks, the same form the window writes back after a
        // successful probe.
        b.scrivi("pmodem.ini", " 2 \r\n");
        b.apri();
        // Entry 4 is the one elencoCompleto fills, so its number 0301234567 is the one dialled.
        b.modem->ui.Elenco->seleziona(4);
        // Later comparisons then see only what the slot under test sends.
        b.port.clearWrites();
    }

private slots:
    void firstOpeningWithNoFiles()
    {
        BancoModem b;
        Modem& m = b.apri();
        // With no files, apri creates modem.ini and last.ini empty.
        QCOMPARE(b.leggi("modem.ini"), QByteArray());
        QCOMPARE(b.leggi("last.ini"), QByteArray());
        QCOMPARE(m.ui.Elenco->caselle[0][0]->text(), QString());
        QCOMPARE(m.ui.SERMODEM->text(), QString("0"));
        // With no saved port, no port is opened at load, and the dial, stop and retry buttons stay
        // disabled.
        QCOMPARE(b.port.openCount(), 0);
        QVERIFY(!m.ui.Connetti->isEnabled());
        QVERIFY(!m.ui.Interrompi->isEnabled());
        QVERIFY(!m.ui.Riprova->isEnabled());
        QVERIFY(!m.ui.DownloadGo->isVisible());
        QCOMPARE(m.windowTitle(), QString("GSM CONNECTION"));
    }

    void loadProbesTheSavedPort_data()
    {
        QTest::addColumn<QByteArray>("pmodem");
        QTest::addColumn<int>("porta");
        QTest::newRow("saved port") << QByteArray(" 4 \r\n") << 4;
        // With an empty pmodem.ini, the port comes from link.NumeroPorta, set to 3 below.
        QTest::newRow("none saved: the connection dialog's") << QByteArray() << 3;
    }

    void loadProbesTheSavedPort()
    {
        QFETCH(QByteArray, pmodem);
        QFETCH(int, porta);
        BancoModem b;
        b.elencoCompleto();
        b.scrivi("pmodem.ini", pmodem);
        // Five lines: the fifth, 01/12/2026, is entry 4's last contact and appears in column 3.
        b.scrivi("last.ini", "\r\n\r\n\r\n\r\n01/12/2026\r\n");
        b.link.NumeroPorta = 3;
        b.port.replyTo("ATI3\r", identificazione(), 0.05);
        Modem& m = b.apri();

        QCOMPARE(m.ui.Elenco->caselle[4][0]->text(), QString("Diga nord"));
        QCOMPARE(m.ui.Elenco->caselle[4][3]->text(), QString("01/12/2026"));
        QCOMPARE(b.port.commPort(), porta);
        QVERIFY(b.port.isOpen());
        QCOMPARE(b.port.settings(), QString("9600,N,8,1"));
        // The probe sends ATE0 and then ATI3 on the port opened at 9600,N,8,1.
        QCOMPARE(b.port.written(), QByteArray("ATE0\rATI3\r"));
        QCOMPARE(b.messaggio(),
                 QString("Modem Trovato su Com %1\nMODEM GSM 9600 REV 2\n\nOK\n\n").arg(porta));
        // A successful probe rewrites pmodem.ini with the port found, blank-padded.
        QCOMPARE(b.leggi("pmodem.ini"), " " + QByteArray::number(porta) + " \r\n");
    }

    void shortDirectoryIsNeitherPlacedNorProbed()
    {
        BancoModem b;
        // Four lines instead of the whole 210: the window shows what the file holds but does not
        // probe the saved port 4.
        b.scrivi("modem.ini", "Diga nord\r\n0301234567\r\n31/12/2027\r\nFrana\r\n");
        b.scrivi("last.ini", "05/11/2026\r\n");
        b.scrivi("pmodem.ini", " 4 \r\n");
        Modem& m = b.apri();
        QCOMPARE(m.ui.Elenco->caselle[1][0]->text(), QString("Frana"));
        // The last contacts still show, so that a save does not blank them.
        QCOMPARE(m.ui.Elenco->caselle[0][3]->text(), QString("05/11/2026"));
        // No port is opened, and SERMODEM keeps 0 although pmodem.ini names 4.
        QCOMPARE(b.port.openCount(), 0);
        QCOMPARE(m.ui.SERMODEM->text(), QString("0"));
        // Salva writes the whole directory, 70 × 3 lines in modem.ini, and keeps last.ini's first
        // date.
        m.Salva();
        QCOMPARE(b.leggi("last.ini").left(12), QByteArray("05/11/2026\r\n"));
        QCOMPARE(b.leggi("modem.ini").count("\r\n"), 210);
    }

    void cercaModemTriesTheNextPorts()
    {
        BancoModem b;
        Modem& m = b.apri();
        // Each call moves on one port; with no ATI3 reply, three calls from 0 end on port 3, which
        // is left open.
        for (int volta = 0; volta < 3; ++volta)
            m.CERCAMODEM();
        // Each port twice: once by the button, once by the box's change.
        QCOMPARE(b.port.openCount(), 6);
        QCOMPARE(b.port.written(), QByteArray("ATE0\rATI3\r").repeated(6));
        QCOMPARE(m.ui.SERMODEM->text(), QString(" 3"));
        QCOMPARE(b.port.commPort(), 3);
        QVERIFY(b.port.isOpen());
        QCOMPARE(b.messaggio(), QString("Modem non presente su questa porta"));
        // After a failed search the port box and the search button stay usable.
        QVERIFY(m.ui.SERMODEM->isEnabled() && m.ui.CERCAMODEM->isEnabled());
    }

    void cercaModemFindsAndRemembers()
    {
        BancoModem b;
        Modem& m = b.apri();
        b.port.replyTo("ATI3\r", identificazione(), 0.05); // the button's probe
        b.port.replyTo("ATI3\r", identificazione(), 0.05); // the change's
        m.CERCAMODEM();
        // One call moves from 0 to port 1, which answers; the port is saved to pmodem.ini and
        // stays open.
        QCOMPARE(m.ui.SERMODEM->text(), QString(" 1"));
        QVERIFY(b.messaggio().startsWith("Modem Trovato su Com 1\nMODEM GSM"));
        QCOMPARE(b.leggi("pmodem.ini"), QByteArray(" 1 \r\n"));
        QVERIFY(b.port.isOpen());
    }

    void keyPressLooksOnTheOldPortFirst()
    {
        BancoModem b;
        Modem& m = b.apri();
        m.ui.SERMODEM->setText("4");
        // Writes from the probe that setText set off are cleared, so only the key press's writes
        // are compared.
        b.port.clearWrites();
        b.port.replyTo("AT\r", "\r\nOK\r\n", 0.05);
        QTest::keyClick(m.ui.SERMODEM, Qt::Key_5);
        QCOMPARE(m.ui.SERMODEM->text(), QString("45"));
        // The key press sends AT before probing the new number, 45, with ATE0 and ATI3; the OK to
        // AT does not count as a modem found on 45.
        QCOMPARE(b.port.written(), QByteArray("AT\rATE0\rATI3\r"));
        QCOMPARE(b.port.commPort(), 45);
        QCOMPARE(b.messaggio(), QString("Modem non presente su questa porta"));
    }

    void selectionColoursAndPages()
    {
        BancoModem b;
        Modem& m = b.apri();
        ElencoCentraline& e = *m.ui.Elenco;
        QVERIFY(e.Primi10[0]->isChecked());
        // Button index 3 selects the page of entries 31-40.
        e.Primi10[3]->click();
        QCOMPARE(e.pagina(), 3);
        // Sel[36] selects entry index 36, and any selection enables Connetti.
        e.Sel[36]->click();
        QCOMPARE(e.alfa(), 36);
        QVERIFY(m.ui.Connetti->isEnabled());
        // The selected entry's four boxes turn red and every other entry's turn yellow, including
        // entries on pages not shown (0, 35, 69).
        for (int i : {36, 0, 35, 69})
            for (QLineEdit* casella : e.caselle[i])
                QCOMPARE(casella->palette().color(QPalette::Base),
                         i == 36 ? QColor(255, 0, 0) : QColor(255, 255, 0));
        QCOMPARE(e.Primi10[3]->text(), QString("31-40"));
        // Accessible names count from 1, so index 36 is named 37.
        QCOMPARE(e.caselle[36][3]->accessibleName(), QString("Ultimo Controllo 37"));
        QCOMPARE(e.caselle[56][1]->accessibleName(), QString("GSM 57"));
    }

    void everyControlIsNamed()
    {
        BancoModem b;
        Modem& m = b.apri();
        const QList<QWidget*> controlli = m.findChildren<QWidget*>();
        int caselle = 0;
        for (QWidget* w : controlli) {
            // Qt's own parts (the menu bar's overflow button) name themselves.
            if (w->objectName().startsWith("qt_") ||
                (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QAbstractButton*>(w) &&
                 !qobject_cast<QPlainTextEdit*>(w)))
                continue;
            const auto* pulsante = qobject_cast<QAbstractButton*>(w);
            const QString nome =
                pulsante && !pulsante->text().isEmpty() ? pulsante->text() : w->accessibleName();
            QVERIFY2(!nome.trimmed().isEmpty(), qPrintable(w->objectName()));
            caselle += qobject_cast<QLineEdit*>(w) != nullptr;
        }
        // Line edits found: 70 entries × 4 boxes plus one more, 281 in all.
        QCOMPARE(caselle, 70 * 4 + 1);
        QCOMPARE(m.ui.Elenco->caselle[0][0]->accessibleName(), QString("Nome 1"));
        QCOMPARE(m.ui.Elenco->Sel[69]->accessibleName(), QString("Seleziona 70"));
        QVERIFY(m.ui.SERMODEM->accessibleName().startsWith("Seriale"));
    }

    void rowsRunUpOrDown_data()
    {
        QTest::addColumn<int>("voce");
        QTest::addColumn<int>("riga");
        // rigaDi gives the row within a page of ten. Some pages run top down and others bottom up:
        // entry 10, first of 11-20, sits on row 9, and entry 39, last of 31-40, on row 0.
        QTest::newRow("1-10 ascending") << 0 << 0;
        QTest::newRow("11-20 descending") << 10 << 9;
        QTest::newRow("21-30 ascending") << 29 << 9;
        QTest::newRow("31-40 descending") << 39 << 0;
        QTest::newRow("41-50 descending") << 45 << 4;
        QTest::newRow("51-60 ascending") << 51 << 1;
        QTest::newRow("61-70 descending") << 69 << 0;
    }

    void rowsRunUpOrDown()
    {
        QFETCH(int, voce);
        QFETCH(int, riga);
        QCOMPARE(ElencoCentraline::rigaDi(voce), riga);
    }

    void connectionStart_data()
    {
        QTest::addColumn<QByteArray>("modello");
        QTest::newRow("vibrating-wire model") << QByteArray("1");
        QTest::newRow("analog model") << QByteArray("0");
    }

    void connectionStart()
    {
        QFETCH(QByteArray, modello);
        BancoModem b;
        pronto(b);
        Modem& m = *b.modem;
        // The "OK" of atx0 and the call's answer come in one read.
        b.port.replyTo("ATD0301234567\r", "\r\nOK\r\n\r\nCONNECT 9600\r\n", 3.0);
        // Everything the window must write, in order: atx0, the dial, then each start request from
        // avvio.
        QByteArray atteso = "atx0\rATD0301234567\r";
        for (const Passo& p : avvio(modello)) {
            b.port.replyTo(p.richiesta, p.risposta, 0.05);
            atteso += p.richiesta;
        }
        // Pauses taken before Connetti are skipped, so only the connection's pauses are compared.
        const qsizetype pausePrima = b.pause().size();
        m.Connetti();
        QVERIFY(m.Timer1.isActive());
        QVERIFY(m.ui.Interrompi->isEnabled());
        // The watch runs by hand here: the clock moves 8 s, past the dial reply's 3.0 delay, and
        // one tick finds CONNECT and runs the whole start.
        b.clock.advanceTo(b.clock.now() + 8);
        m.Timer1_Timer();

        QCOMPARE(b.port.written(), atteso);
        QVERIFY(!m.Timer1.isActive());
        // On success the watch stops, the modem window hides, the main window shows and Riprova
        // becomes enabled.
        QVERIFY(m.isHidden());
        QVERIFY(b.form1.isVisible());
        QVERIFY(m.ui.Riprova->isEnabled());
        QVERIFY(b.dialogs.boxes().isEmpty());
        QCOMPARE(b.messaggio(), QString("Stato Acquisizione: OK"));
        // Dial and atx0; 4 s; then 0.2 s after each step (twice after the
        // clock), after the switches and after cmdWebLeggi. The channel read
        // and the memory read make pauses of their own (in brackets).
        const QList<double> pause = b.pause().mid(pausePrima);
        const QList<double> attese{0.5, 0.5,       4.0,                      // dial, atx0, start
                                   0.2, 0.2,       0.2, 0.2, 2.0, /*]*/ 0.2, // [channels] + step
                                   0.2, 0.2,                                 // clock
                                   0.2, 0.2,       0.2,  // interval, pre-heating, status
                                   0.5, /*]*/ 0.2,       // [memory] + step
                                   0.2, 0.2,             // GPRS, identifier
                                   0.2, 0.2,       0.2}; // U, O, cmdWebLeggi
        // Pauses are compared as text rounded to two decimals, so a mismatch shows the whole
        // sequence and float noise does not count.
        QStringList viste;
        for (double p : pause)
            viste << QString::number(p, 'f', 2);
        QStringList previste;
        for (double p : attese)
            previste << QString::number(p, 'f', 2);
        QCOMPARE(viste.join(' '), previste.join(' '));

        const Ui::Form1& ui = b.form1.ui;
        QCOMPARE(ui.MUX_1->text(), QString("5"));
        QCOMPARE(ui.Nome_Centralina->text(), QString("DIGA04"));
        QCOMPARE(ui.GPRS_2->text(), QString("ibox.tim.it"));
        QVERIFY(ui.data_logging->isChecked());
        QCOMPARE(b.link.ModelloDatalogger, modello.toInt());
        // Only model 0 gives the analog window title and button text.
        QCOMPARE(b.form1.windowTitle() == "VK42-VK84 VW DATALOGGER - MODEM", modello == "0");
        QCOMPARE(ui.Acquisisci->text() == "Acquisisci dati Analogici", modello == "0");
        // The data file name starts with the identifier from Q and the fake date 13/12/2026,
        // written as dd_MM_yy.
        QVERIFY(ui.Nome_File_Dati->text().startsWith("DIGA04_13_12_26"));

        // Entry 4 stamped, the directory saved.
        QCOMPARE(m.ui.Elenco->caselle[4][3]->text(), QString("13/12/2026"));
        const QList<QByteArray> ultimi = b.leggi("last.ini").split('\n');
        // 70 lines ending in CR LF split on LF into 71 parts, the last empty; part 4 holds the
        // date just stamped.
        QCOMPARE(ultimi.size(), 71);
        QCOMPARE(ultimi[4], QByteArray("13/12/2026\r"));
        // modem.ini opens with four empty entries (12 empty lines), then entry 4's name and
        // number, so the saved directory kept its contents.
        QVERIFY(b.leggi("modem.ini")
                    .startsWith("\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"
                                "Diga nord\r\n0301234567\r\n"));
    }

    void noCarrierIsShownAndTheWatchGoesOn()
    {
        BancoModem b;
        pronto(b);
        Modem& m = *b.modem;
        // The dial reply carries OK and NO CARRIER but no CONNECT.
        b.port.replyTo("ATD0301234567\r", "\r\nOK\r\n\r\nNO CARRIER\r\n", 3.0);
        m.Connetti();
        b.clock.advanceTo(b.clock.now() + 8);
        m.Timer1_Timer();
        QCOMPARE(b.messaggio(), QString("OK\n\nNO CARRIER\n"));
        // NO CARRIER does not stop the watch: it keeps waiting for CONNECT, and the main window
        // stays hidden.
        QVERIFY(m.Timer1.isActive());
        QVERIFY(!b.form1.isVisible());
    }

    void watchGivesUpAfterItsBound()
    {
        BancoModem b;
        pronto(b);
        Modem& m = *b.modem;
        m.Connetti();
        const double chiamata = b.clock.now();
        // Seven ticks 8 s apart reach 56 s after the dial, and the watch is still active.
        for (int tick = 1; tick <= 7; ++tick) {
            b.clock.advanceTo(chiamata + 8 * tick);
            m.Timer1_Timer();
            QVERIFY(m.Timer1.isActive());
        }
        b.port.clearWrites();
        b.clock.advanceTo(chiamata + 64);
        // At 64 s, past the 60 s bound, the tick gives up, reports it and hangs up with +++ATH.
        m.Timer1_Timer();
        QVERIFY(!m.Timer1.isActive());
        QVERIFY2(b.messaggio().contains("Nessun CONNECT dal modem in 60 secondi"),
                 qPrintable(b.messaggio()));
        QCOMPARE(b.port.written(), QByteArray("+++ATH\r"));
    }

    void stopHangsUpPacedAndStopsTheWatch()
    {
        BancoModem b;
        pronto(b);
        Modem& m = *b.modem;
        m.Connetti();
        b.port.clearWrites();
        m.Interrompi();
        QVERIFY(!m.Timer1.isActive());
        const QList<FakeSerialPort::Write>& scritte = b.port.writes();
        QByteArray testo;
        for (const FakeSerialPort::Write& w : scritte)
            testo += w.bytes;
        QCOMPARE(testo, QByteArray("+++ATH\r"));
        // The empty command text, then one character at a time.
        QList<double> istanti;
        for (const FakeSerialPort::Write& w : scritte)
            if (!w.bytes.isEmpty())
                istanti.append(w.time);
        // The seven characters of +++ATH and CR, each in a write of its own.
        QCOMPARE(istanti.size(), 7);
        for (int i = 1; i < istanti.size(); ++i)
            QVERIFY(istanti[i] - istanti[i - 1] > (i == 3 ? 5.0 : 0.01));
    }

    void dialWithThePortClosedSaysSo()
    {
        BancoModem b;
        pronto(b);
        Modem& m = *b.modem;
        // With the port closed, Connetti does not start the watch and its message points to Cerca
        // Modem.
        b.port.close();
        m.Connetti();
        QVERIFY(!m.Timer1.isActive());
        QVERIFY(b.messaggio().contains("Cerca Modem"));
    }

    void riprovaStopsAtTheFirstShortReply()
    {
        BancoModem b;
        pronto(b);
        Modem& m = *b.modem;
        // A preset value shows whether Riprova copied anything into the main window.
        b.form1.ui.preaccensione->setText("00100");
        // G gets a whole reply and C a short one, then nothing.
        b.port.replyTo("G", "009,012,026,014,035", 0.1);
        b.port.replyTo("C", "002,0", 0.1); // then silence
        m.Riprova();
        // Riprova stops at C and sends nothing after it.
        QCOMPARE(b.port.written(), QByteArray("GC"));
        QVERIFY2(b.messaggio().contains("Riprova interrotta a \"C\""), qPrintable(b.messaggio()));
        // Nothing half-filled: not even the clock that came whole.
        QCOMPARE(b.form1.ui.data_0->text(), QString());
        QCOMPARE(b.form1.ui.preaccensione->text(), QString("00100"));
        QVERIFY(!b.form1.isVisible());
    }

    void closingWhileRiprovaWaitsIsRefused()
    {
        BancoModem b;
        pronto(b);
        Modem& m = *b.modem;
        m.show();
        // After the 7 s pause, while "G" waits for its answer.
        b.clock.scheduleIn(8.0, [&m] { m.close(); });
        m.Riprova();
        // The close is refused while Riprova waits: the window stays visible, the port stays open,
        // one box shows the refusal text, and the message reports the stop at G.
        QVERIFY(m.isVisible());
        QVERIFY(b.port.isOpen());
        QCOMPARE(b.dialogs.boxes().size(), 1);
        QCOMPARE(b.dialogs.boxes()[0].text, GuardiaOperazioni::testoChiusuraRifiutata());
        QVERIFY2(b.messaggio().contains("Riprova interrotta a \"G\""), qPrintable(b.messaggio()));
    }

    void unwritableDirectoryKeepsWhatWasTyped()
    {
        BancoModem b;
        b.elencoCompleto();
        Modem& m = b.apri();
        // A folder where last.ini should be: no write can succeed, even as root.
        QFile::remove(b.percorso("last.ini"));
        QVERIFY(QDir(b.cartella.path()).mkdir("last.ini"));
        // Text typed before the failing save must still be there after it.
        m.ui.Elenco->caselle[7][0]->setText("Frana");
        m.Salva();
        // Salva fails on last.ini and reports it in one Attenzione box naming the file.
        QCOMPARE(b.dialogs.boxes().size(), 1);
        QCOMPARE(b.dialogs.boxes()[0].title, QString("Attenzione"));
        QVERIFY(b.dialogs.boxes()[0].text.contains("last.ini"));
        QCOMPARE(m.ui.Elenco->caselle[7][0]->text(), QString("Frana"));
    }

    void unwritablePortFileSaysSo()
    {
        BancoModem b;
        Modem& m = b.apri();
        QVERIFY(QDir(b.cartella.path()).mkdir("pmodem.ini"));
        b.port.replyTo("ATI3\r", identificazione(), 0.05);
        // Setting the port text probes port 2 at once: the modem is found, but saving the port
        // fails with a box naming pmodem.ini.
        m.ui.SERMODEM->setText("2");
        QVERIFY(b.messaggio().startsWith("Modem Trovato su Com 2"));
        QCOMPARE(b.dialogs.boxes().size(), 1);
        QVERIFY(b.dialogs.boxes()[0].text.contains("pmodem.ini"));
        QVERIFY(b.port.isOpen()); // the modem can still be used
    }

    void commaInANameRoundTrips()
    {
        BancoModem b;
        b.elencoCompleto();
        // The name is saved and then read by a fresh window; quoting keeps entry 5's telephone
        // empty and entry 4 unshifted.
        b.apri().ui.Elenco->caselle[5][0]->setText("Diga nord, valle");
        b.modem->Salva();
        b.modem.reset();
        Modem& m = b.apri();
        QCOMPARE(m.ui.Elenco->caselle[5][0]->text(), QString("Diga nord, valle"));
        QCOMPARE(m.ui.Elenco->caselle[5][1]->text(), QString());
        QCOMPARE(m.ui.Elenco->caselle[4][1]->text(), QString("0301234567"));
    }

    void closingBringsBackTheDialogAndClosesThePort()
    {
        BancoModem b;
        pronto(b);
        QVERIFY(b.port.isOpen());
        b.modem->show();
        // Closing the modem window shows the connection dialog again and closes the serial port.
        b.modem->close();
        QVERIFY(b.dialogo.isVisible());
        QVERIFY(!b.port.isOpen());
        QVERIFY(!b.modem->isVisible());
    }
};

QTEST_MAIN(TestModem)
#include "test_modem.moc"
