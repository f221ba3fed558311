/*
 * Drives the main window Form1 against a FakeLink whose port, clock and dialogs each test scripts.
 * The tests check the list of controls locked during device operations, the RESTORE action,
 * refusal to close while an operation runs, the child windows opened from the menus and buttons,
 * and the exit sequence. That sequence may send a stop command, then writes a LOGOUT_ file and
 * emits fineProgramma. Each test gets fresh objects from init: a FakeLink, a temporary folder, a
 * FunzioniAvanzate rooted in it, and a Form1 built on all three. Clock callbacks scheduled with
 * scheduleIn let a test act while an operation is still waiting on the port.
 */
#include "FakeLink.h"
#include "about/About.h"
#include "common/FunzioniAvanzate.h"
#include "download/DatiRimanenti.h"
#include "startup/Form1.h"
#include "startup/ProvaInSito.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The main window frame: lock list, menus and the exit sequence with its log.
class TestForm1 : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeLink> f;
    // The form's data folder and the text of Dir1, so every file a download or the exit sequence
    // writes lands here and is removed with it.
    std::unique_ptr<QTemporaryDir> folder;
    // Members are destroyed in reverse declaration order, so when the test object goes, the form
    // is destroyed before the functions, folder and link it was built on.
    std::unique_ptr<FunzioniAvanzate> funzioni;
    std::unique_ptr<Form1> form;

    // Returns "<missing>" rather than empty bytes when the file cannot be opened, so a comparison
    // with expected content fails visibly instead of matching an empty expectation.
    static QByteArray readAll(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

private slots:
    // Runs before every test slot, so each test starts with a new link, an empty folder and a form
    // whose Dir1 shows that folder in native separators.
    void init()
    {
        f = std::make_unique<FakeLink>();
        // This FakeLink is built with its port already open, which the form's operations need; the
        // connection dialog tests build theirs with the port never opened instead.
        QVERIFY(f->port.isOpen());
        folder = std::make_unique<QTemporaryDir>();
        funzioni = std::make_unique<FunzioniAvanzate>(folder->path());
        form = std::make_unique<Form1>(f->link, f->dialogs, *funzioni, folder->path());
        // Dir1 is where the form writes data and logout files; the unwritable-log test overrides
        // it with a folder that does not exist.
        form->ui.Dir1->setText(QDir::toNativeSeparators(folder->path()));
    }

    void cleanup()
    {
        form.reset(); // before the link it registered its controls with
    }

    void lockListHoldsTheDeviceControls()
    {
        // QCOMPARE on string lists checks order as well as content, so a control added to the lock
        // list has to be inserted here at the same position.
        const QStringList expected{"leggi_nome",
                                   "imposta_nome",
                                   "Aggiorna_acq",
                                   "Acquisisci",
                                   "Acquisisci_Temp",
                                   "MISCONTINUA_0",
                                   "MISCONTINUA_1",
                                   "MISCONTINUA_2",
                                   "MISCONTINUA_3",
                                   "MISCONTINUA_TEMP_0",
                                   "MISCONTINUA_TEMP_1",
                                   "MISCONTINUA_TEMP_2",
                                   "MISCONTINUA_TEMP_3",
                                   "Status",
                                   "leggidata",
                                   "impostadata",
                                   "ReadSt",
                                   "Command1",
                                   "Command2",
                                   "impostapreacc",
                                   "preacc",
                                   "Scrivicanali",
                                   "leggicanali",
                                   QString::fromUtf8("Leggi_poprietà"),
                                   "Azzera_memoria",
                                   "Resetta",
                                   "Leggi_Allarmi",
                                   "LEGGI_GSM",
                                   "SCRIVI_GSM",
                                   "Abilita_SMS",
                                   "Abilita_Telefono",
                                   "LeggiGPRS",
                                   "cmdWebLeggi"};
        // Collected by objectName, so renaming a control in the design breaks this comparison even
        // if the lock still covers it.
        QStringList names;
        for (QWidget* w : form->comandiBloccati())
            names << w->objectName();
        QCOMPARE(names, expected);
    }

    void restoreDropsInputAndReleasesTheControls()
    {
        // Leaves unread bytes waiting in the port; with no operation running, RESTORE must discard
        // them (nothing pending afterwards), write nothing and enable every locked control.
        f->port.feed("stale,");
        form->ui.RIPRISTINA_DA_ERRORI->trigger();
        for (QWidget* w : form->comandiBloccati())
            QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
        QCOMPARE(f->port.bytesPending(), 0);
        QVERIFY(f->port.written().isEmpty());
    }

    void restoreDuringAnOperationDoesNothing()
    {
        // "RESTORE " while the identifier's reply is on its way: neither
        // flushed nor the controls released under the operation.
        f->port.replyTo("Q", "TL0", 1.0);
        // The reply to "Q" arrives as "TL0" at 1 s and "01," at 3 s, so the trigger scheduled at 2
        // s falls while the read is still waiting. The field only reads "TL001" if nothing was
        // flushed between the two parts.
        f->port.feedIn(3.0, "01,");
        // Runs inside the read's wait: after RESTORE every locked control must still be disabled.
        f->clock.scheduleIn(2.0, [this] {
            form->ui.RIPRISTINA_DA_ERRORI->trigger();
            for (QWidget* w : form->comandiBloccati())
                QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        });
        form->ui.leggi_nome->click();
        QCOMPARE(form->ui.Nome_Centralina->text(), QString("TL001"));
        QCOMPARE(f->dialogs.beeps(), 1);
        // Once the read completes, the lock is lifted again.
        QVERIFY(form->ui.leggi_nome->isEnabled());
    }

    // Model 1 with a reply to "A" and a second record fed at 2 s; RESTORE at 1 s lands in the
    // middle of the transfer.
    void restoreDuringADownloadLeavesItWhole()
    {
        form->ui.Nome_Centralina->setText("STAZ1");
        f->link.ModelloDatalogger = 1;
        f->port.replyTo("A", "2,1,9,12,2023,10,0,0,2500,");
        f->port.feedIn(2.0, "10,12,2023,10,0,0,2501,");
        f->clock.scheduleIn(1.0, [this] { form->ui.RIPRISTINA_DA_ERRORI->trigger(); });

        form->ui.Acquisisci->click();

        // The refused RESTORE shows no box; it is signalled only by the extra beep counted below.
        QVERIFY(f->dialogs.boxes().isEmpty());
        QCOMPARE(f->dialogs.beeps(), 3 + 1); // the download's three, the refusal's one
        // Exactly one file is written, with the _SENS suffix, and it contains the record fed after
        // the refused RESTORE, so the download completed.
        const QStringList file = QDir(folder->path()).entryList(QDir::Files);
        QCOMPARE(file.size(), 1);
        QVERIFY(file[0].endsWith("_SENS.txt"));
        QVERIFY(readAll(folder->filePath(file[0])).contains("10/12/2023 10.00.00"));
    }

    void closingDuringTheChannelCountWriteIsRefused()
    {
        // Between the erase and the new counts the window must not go.
        QSignalSpy fine(form.get(), &Form1::fineProgramma);
        // Shown so that isVisible afterwards proves the refused close left the window on screen.
        form->show();
        for (QLineEdit* mux : {form->ui.MUX_0, form->ui.MUX_1, form->ui.MUX_2, form->ui.MUX_3})
            mux->setText("2");
        // Answers Yes to the confirmation that Scrivicanali raises first, the box checked below as
        // the first one.
        f->dialogs.answerNext(Dialogs::Answer::Yes);
        // At 0.1 s only the erase "b," has gone out and no "h" count yet, which is the moment the
        // close is attempted.
        f->clock.scheduleIn(0.1, [this] {
            QVERIFY(f->port.written().startsWith("b,"));
            QVERIFY(!f->port.written().contains("h"));
            form->close();
        });
        form->ui.Scrivicanali->click();

        // Each of the four counts goes out as "h <mux>, <value>," after the erase, written in full
        // despite the close attempt in between.
        QVERIFY(f->port.written().startsWith("b,h 0, 2,h 1, 2,h 2, 2,h 3, 2,"));
        QCOMPARE(fine.count(), 0);
        QVERIFY(form->isVisible());
        // Only the first ten characters of the question are compared; the second box must be
        // exactly the refusal text.
        QCOMPARE(f->dialogs.boxes()[0].text.left(10), QString("Questa ope")); // the question
        QCOMPARE(f->dialogs.boxes()[1].text, GuardiaOperazioni::testoChiusuraRifiutata());

        form->close(); // once it is over the window closes
        // The close accepted after the operation ends emits fineProgramma exactly once.
        QCOMPARE(fine.count(), 1);
    }

    void onSiteTestSendsJThenShowsItsWindow()
    {
        form->ui.PROVA_IN_SITO->trigger();
        // Only "J" is written, followed by a 0.2 s pause before the window appears.
        QCOMPARE(f->port.written(), QByteArray("J"));
        QVERIFY(f->clock.pauses().contains(0.2));
        // findChild searches the form's children, so the window has to be parented to the form to
        // be found.
        auto* window = form->findChild<ProvaInSito*>();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QVERIFY(window->isEnabled());
    }

    void infoShowsOneModelessAboutBox()
    {
        form->ui.INFORMAZIONI->trigger();
        form->ui.INFORMAZIONI->trigger();
        // Two triggers still leave a single About child, and it is shown without being modal.
        const QList<About*> boxes = form->findChildren<About*>();
        QCOMPARE(boxes.size(), 1);
        QVERIFY(boxes[0]->isVisible());
        QVERIFY(!boxes[0]->isModal());
    }

    // "Scarica nuovi dati" opens one modeless incremental window, after its
    // first DTR tick, and gives the button back.
    void newDataOpensOneIncrementalWindow()
    {
        form->ui.cmdScaricaRimanenti->click();
        form->ui.cmdScaricaRimanenti->click();
        // Two clicks, one DatiRimanenti child.
        QCOMPARE(form->findChildren<DatiRimanenti*>().size(), 1);
        DatiRimanenti* window = form->datiRimanenti();
        QVERIFY(window && window->isVisible());
        QVERIFY(!window->isModal());
        // The file path is data_<current year>.txt in the data folder; the expected value uses the
        // date at run time, as the form does.
        QCOMPARE(
            window->percorsoFile(),
            QDir(folder->path()).filePath(QString("data_%1.txt").arg(QDate::currentDate().year())));
        // After the window opens, the button carries its caption again and is enabled.
        QCOMPARE(form->ui.cmdScaricaRimanenti->text(), QString("Scarica nuovi dati"));
        QVERIFY(form->ui.cmdScaricaRimanenti->isEnabled());
        // The only pause recorded is one DTR period.
        QCOMPARE(f->pause(), QList<double>{DatiRimanenti::PeriodoDTR});
    }

    // A step of the connection runs the page's operation even when the lock
    // left its button disabled.
    void connectionStepRunsTheOperation()
    {
        // Scripts "16," as the reply to each of "H 0," to "H 3,".
        for (int m = 0; m < 4; ++m)
            f->port.replyTo(QByteArray("H ") + QByteArray::number(m) + ",", "16,");
        form->ui.leggicanali->setEnabled(false);
        // Calls the step through ConnectionSteps, the interface the connection dialog uses; the
        // disabled button shows that the step does not go through a click.
        static_cast<ConnectionSteps&>(*form).leggicanali();
        // The four reads go out in mux order, and MUX_3 shows the last reply without its trailing
        // comma.
        QCOMPARE(f->port.written(), QByteArray("H 0,H 1,H 2,H 3,"));
        QCOMPARE(form->ui.MUX_3->text(), QString("16"));
    }

    // The page operations are wired to their buttons.
    void buttonsRunTheirOperations()
    {
        f->port.replyTo("Q", "CANTIERE1,");
        form->ui.leggi_nome->click();
        QCOMPARE(f->port.written(), QByteArray("Q"));
        // The trailing comma ends the reply and does not appear in the field.
        QCOMPARE(form->ui.Nome_Centralina->text(), QString("CANTIERE1"));
    }

    void exitSendsStopOnlyWhenAcquisitionEnabled_data()
    {
        QTest::addColumn<bool>("acquisition");
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("disabled: nothing sent") << false << QByteArray();
        // "d" followed by five zeros, each with its comma: ten parameter characters after the
        // command.
        QTest::newRow("enabled: d and five zeros") << true << QByteArray("d0,0,0,0,0,");
    }

    void exitSendsStopOnlyWhenAcquisitionEnabled()
    {
        QFETCH(bool, acquisition);
        QFETCH(QByteArray, sent);
        // The data_logging box alone decides whether the stop command is sent.
        form->ui.data_logging->setChecked(acquisition);
        form->ui.Nome_File_Dati->setText("LOGGER01_09_12_25_VW.txt");
        QSignalSpy ended(form.get(), &Form1::fineProgramma);

        form->close();

        QCOMPARE(f->port.written(), sent);
        // The first pause must be at least one second; the 1e-9 margin absorbs floating-point
        // rounding of the clock.
        QVERIFY(f->clock.pauses().first() > 1.0 - 1e-9); // the second before anything else
        // "d" alone, then the parameter characters, a pause of more than 10 ms
        // after each.
        const auto& writes = f->port.writes();
        if (!writes.isEmpty()) {
            // Worked count: "d" as one write plus the ten characters of "0,0,0,0,0," written one
            // by one gives 11.
            QCOMPARE(writes.size(), 11);
            QCOMPARE(writes[0].bytes, QByteArray("d"));
            // Starts at 2, so only the gaps between parameter characters are checked, not the gap
            // after "d".
            for (int i = 2; i < writes.size(); ++i)
                QVERIFY(writes[i].time - writes[i - 1].time > 0.010);
        }
        // Whatever was sent, the exit sequence closes the port, emits fineProgramma once and
        // writes LOGOUT_ followed by the name box's text into the data folder.
        QVERIFY(!f->port.isOpen());
        QCOMPARE(ended.count(), 1);
        QVERIFY(QFile::exists(folder->filePath("LOGOUT_LOGGER01_09_12_25_VW.txt")));
    }

    void exitLogLines_data()
    {
        QTest::addColumn<QString>("nameBox");
        QTest::addColumn<QString>("logName");
        QTest::addColumn<bool>("filled");
        // The log name is LOGOUT_ followed by the file name alone: a full path, with either
        // separator, loses its folders.
        QTest::newRow("proposed name, filled boxes") << "LOGGER01_09_12_25_VW.txt"
                                                     << "LOGOUT_LOGGER01_09_12_25_VW.txt" << true;
        QTest::newRow("empty boxes give the labels alone") << ""
                                                           << "LOGOUT_" << false;
        QTest::newRow("full path after a download: its file name only")
            << "C:\\DATI\\LOGGER01_09_12_25_SENS.txt"
            << "LOGOUT_LOGGER01_09_12_25_SENS.txt" << true;
        QTest::newRow("full path, forward slashes")
            << "/home/tecnico/dati/LOGGER01_09_12_25_TEMP.txt"
            << "LOGOUT_LOGGER01_09_12_25_TEMP.txt" << true;
    }

    void exitLogLines()
    {
        QFETCH(QString, nameBox);
        QFETCH(QString, logName);
        QFETCH(bool, filled);
        Ui::Form1& ui = form->ui;
        ui.Nome_File_Dati->setText(nameBox);
        if (filled) {
            ui.Nome_Centralina->setText("LOGGER01");
            ui.Acq_possibili->setText("16000");
            ui.acq_disponibili->setText("15990");
            ui.conversione_0->setText("001");
            ui.conversione_1->setText("30");
            ui.conversione_2->setText("0");
            ui.preaccensione->setText("00500");
        }

        form->close();

        // Seven CRLF-terminated lines with fixed labels, each followed by the box's text as typed,
        // leading zeros kept.
        const QByteArray expected = filled ? QByteArray("ID VANTRIX: LOGGER01\r\n"
                                                        "PO ACQUISITION: 16000\r\n"
                                                        "AV ACQUISITION: 15990\r\n"
                                                        "ACQ HOURS     : 001\r\n"
                                                        "ACQ MINUTES   : 30\r\n"
                                                        "ACQ SECONDS   : 0\r\n"
                                                        "PRE-HEATING   : 00500\r\n")
                                           : QByteArray("ID VANTRIX: \r\n"
                                                        "PO ACQUISITION: \r\n"
                                                        "AV ACQUISITION: \r\n"
                                                        "ACQ HOURS     : \r\n"
                                                        "ACQ MINUTES   : \r\n"
                                                        "ACQ SECONDS   : \r\n"
                                                        "PRE-HEATING   : \r\n");
        QCOMPARE(readAll(folder->filePath(logName)), expected);
        // The log is the only file written to the folder on exit.
        QCOMPARE(QDir(folder->path()).entryList(QDir::Files).size(), 1);
        // A successful write shows no dialog.
        QVERIFY(f->dialogs.boxes().isEmpty());
    }

    void unwritableLogIsReportedAndTheProgramStillEnds()
    {
        // Points Dir1 at a folder that does not exist, so the log cannot be created; one
        // "Attenzione" box naming the file is shown and the program still ends.
        form->ui.Dir1->setText(folder->filePath("missing/folder"));
        form->ui.Nome_File_Dati->setText("X.txt");
        QSignalSpy ended(form.get(), &Form1::fineProgramma);

        form->close();

        QCOMPARE(f->dialogs.boxes().size(), 1);
        QCOMPARE(f->dialogs.boxes()[0].title, QStringLiteral("Attenzione"));
        QVERIFY(f->dialogs.boxes()[0].text.contains("LOGOUT_X.txt"));
        QCOMPARE(ended.count(), 1);
    }

    void exitRunsOnce()
    {
        QSignalSpy ended(form.get(), &Form1::fineProgramma);
        // Calling esci twice emits fineProgramma only once.
        form->esci();
        form->esci();
        QCOMPARE(ended.count(), 1);
    }
};

// QTEST_MAIN supplies main, which creates the application object and runs every private slot; the
// moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestForm1)
#include "test_form1.moc"
