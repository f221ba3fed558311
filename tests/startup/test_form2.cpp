/*
 * Tests Form2, the connection dialog, against a FakeLink whose port starts unopened, and against
 * RecordingSteps, a ConnectionSteps implementation. RecordingSteps owns its own Ui::Form1 and logs
 * each step with the status text the dialog showed when calling it. Each test writes or omits
 * tl517.ini in a temporary folder, scripts the logger's replies with scriptLogger, and builds the
 * dialog with createForm, which also pins today's date. The test then checks an Option1 port and
 * calls Command1, Command2, Command3 or No_conn. It asserts on the recorded calls, the bytes
 * written, the settings file, the dialogs shown and the adaptations applied to the recorded
 * window's widgets.
 */
#include "FakeLink.h"
#include "common/FieldColours.h"
#include "common/FunzioniAvanzate.h"
#include "startup/AdattamentiForm1.h"
#include "startup/ConnectionSteps.h"
#include "startup/Form2.h"
#include "startup/ui_Form1.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The main window as the sequence sees it: records every step with the
// status line it found, and can act inside a step.
class RecordingSteps : public ConnectionSteps
{
public:
    // Sets up its own window, so the dialog's adaptations and file-name proposal can be checked on
    // these widgets.
    RecordingSteps() { ui.setupUi(&window); }

    QMainWindow window;
    Ui::Form1 ui;
    // Set by createForm to the dialog's status label; until then it is null and steps record an
    // empty status.
    QLabel* status = nullptr;
    // Entries take the form "name | status", plus a bare "mostraFinestra" when the sequence hands
    // over to the main window.
    QStringList calls;
    // Optional hook run after recording inside a step, letting a test act mid-sequence: break the
    // link, press buttons again or try to close.
    std::function<void(const QString&)> during;
    // Written into Nome_Centralina by leggi_nome; the dialog builds the proposed file name from
    // it.
    QString identifier = QStringLiteral("LOGGER01");

    void leggicanali() override { step("leggicanali"); }
    void leggidata() override { step("leggidata"); }
    void LeggiDataAllarme() override { step("LeggiDataAllarme"); }
    void Command2() override { step("Command2"); }
    void preacc() override { step("preacc"); }
    void Status() override { step("Status"); }
    void Aggiorna_acq() override { step("Aggiorna_acq"); }
    void LEGGI_GSM() override { step("LEGGI_GSM"); }
    void LeggiGPRS() override { step("LeggiGPRS"); }
    void leggi_nome() override
    {
        // Sets the identifier before recording, so it is already in the field when the dialog
        // reads it after the step.
        ui.Nome_Centralina->setText(identifier);
        step("leggi_nome");
    }
    void cmdWebLeggi() override { step("cmdWebLeggi"); }
    // Returns this object's widgets, so the model adaptations and the proposed name land here
    // rather than on a real main window.
    Ui::Form1& finestra() override { return ui; }
    // Recorded without a status: it marks a sequence that reached its end.
    void mostraFinestra() override { calls << "mostraFinestra"; }

private:
    void step(const QString& name)
    {
        // The status is read when the step is called, so each entry pairs a step with the text the
        // dialog set after the previous step.
        calls << name + " | " + (status ? status->text() : QString());
        if (during)
            during(name);
    }
};

} // namespace

// The connection dialog: settings file, probe, the retrieval sequence with
// its status texts, the model-0 layout and the proposed data-file name.
class TestForm2 : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeLink> f;
    // Declared before form; cleanup destroys the form first, since the form was built on the steps
    // and functions.
    std::unique_ptr<RecordingSteps> steps;
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<FunzioniAvanzate> funzioni;
    std::unique_ptr<Form2> form;

    // Always points into the temporary folder, even when createForm is given another folder.
    QString iniPath() const { return folder->filePath("tl517.ini"); }

    void writeIni(const QByteArray& bytes)
    {
        QFile file(iniPath());
        // On failure QVERIFY returns from this helper only; the failure is still recorded for the
        // test.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray readIni() const
    {
        QFile file(iniPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    void createForm(const QString& where = QString())
    {
        // An empty argument means the temporary folder.
        const QString cartella = where.isEmpty() ? folder->path() : where;
        funzioni = std::make_unique<FunzioniAvanzate>(cartella);
        form = std::make_unique<Form2>(f->link, f->dialogs, *funzioni, *steps, cartella);
        // Pins today's date, so the proposed file name does not depend on when the tests run.
        form->impostaOggi([] { return QDate(2025, 12, 9); });
        // Hands the dialog's status line to the steps, so each recorded step shows what the dialog
        // displayed.
        steps->status = form->ui.Label2;
    }

    // A logger that answers the probe and the three reads of the dialog.
    void scriptLogger(const QByteArray& model = "1,", const QByteArray& counter = "1,",
                      const QByteArray& acquisition = "1,")
    {
        // The probe "V" gets "OK"; "D," gets the model and is left unanswered when model is empty,
        // so the read times out; "U" and "O" give the two switch replies.
        f->port.replyTo("V", "OK");
        if (!model.isEmpty())
            f->port.replyTo("D,", model);
        f->port.replyTo("U", counter);
        f->port.replyTo("O", acquisition);
    }

    QString status() const { return form->ui.Label2->text(); }

private slots:
    void init()
    {
        // The dialog itself probes and opens the port.
        f = std::make_unique<FakeLink>(FakeLink::Porta::MaiAperta);
        steps = std::make_unique<RecordingSteps>();
        folder = std::make_unique<QTemporaryDir>();
    }

    void cleanup() { form.reset(); }

    void firstStartCreatesTheSettingsFile()
    {
        createForm();
        // On first start the file is created empty: readIni returns no bytes rather than
        // "<missing>".
        QCOMPARE(readIni(), QByteArray());
        QCOMPARE(status(), QStringLiteral("Select a RS232"));
        for (QRadioButton* option : form->Option1)
            QVERIFY(!option->isChecked());
        QVERIFY(!f->link.PortaAperta);
        QVERIFY(f->dialogs.boxes().isEmpty());
    }

    void savedPort_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("selected"); // 0: none
        QTest::addColumn<QString>("statusLine");
        const QString design = "Selezionare la seriale, connettere il cavo e premere Connessione";
        // Worked case: " 3 \r\n" checks Option1[2], since the loop below compares index plus one
        // with the saved number.
        QTest::newRow("port 3") << QByteArray(" 3 \r\n") << 3 << design;
        QTest::newRow("port 6: none, design text") << QByteArray(" 6 \r\n") << 0 << design;
        QTest::newRow("last number wins") << QByteArray("2, 4\r\n") << 4 << design;
        QTest::newRow("zero") << QByteArray(" 0 \r\n") << 0 << "Select a RS232";
        QTest::newRow("empty file") << QByteArray() << 0 << "Select a RS232";
        QTest::newRow("out of range") << QByteArray("99999\r\n") << 0 << design;
    }

    void savedPort()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, selected);
        QFETCH(QString, statusLine);
        writeIni(file);
        createForm();
        for (int i = 0; i < 8; ++i)
            QCOMPARE(form->Option1[i]->isChecked(), i + 1 == selected);
        QCOMPARE(status(), statusLine);
    }

    void noPortSelectedSendsNothing()
    {
        // With no option checked, Command1 writes nothing, never opens the port and leaves the
        // settings file unchanged.
        writeIni(" 6 \r\n");
        createForm();
        form->Command1();
        QCOMPARE(status(), QStringLiteral("No selected channel!"));
        QVERIFY(f->port.writes().isEmpty());
        QCOMPARE(f->port.openCount(), 0);
        QCOMPARE(readIni(), QByteArray(" 6 \r\n"));
    }

    void optionTooltipsNameTheDevices()
    {
        createForm();
#ifndef Q_OS_WIN
        // Tooltips name the serial devices; checked only outside Windows, where the names differ.
        QCOMPARE(form->Option1[0]->toolTip(), QStringLiteral("/dev/ttyS0"));
        QCOMPARE(form->Option1[7]->toolTip(), QStringLiteral("/dev/ttyS7"));
#endif
    }

    void notFoundClosesThePortAndWaits()
    {
        createForm();
        // Option1[2] is port 3; with no replies scripted the probe "V" goes unanswered.
        form->Option1[2]->setChecked(true);
        form->Command1();
        QCOMPARE(status(), QStringLiteral("Datalogger non trovato, controllare la connessione"));
        // The chosen port is saved in the same " n \r\n" form before the probe, and the port is
        // closed again after the failure.
        QCOMPARE(readIni(), QByteArray(" 3 \r\n"));
        QCOMPARE(f->port.written(), QByteArray("V"));
        QCOMPARE(f->port.commPort(), 3);
        QVERIFY(!f->port.isOpen());
        QVERIFY(steps->calls.isEmpty());
        QVERIFY(form->ui.Command1->isEnabled());
        // The dialog is usable again and no longer busy.
        QVERIFY(!form->occupato());
    }

    void statusLineIsHeardByAssistiveTools()
    {
        createForm();
        form->Option1[2]->setChecked(true);
        form->Command1();
        // The status label's accessible name follows the text on screen, and its description stays
        // fixed.
        QAccessibleInterface* stato = QAccessible::queryAccessibleInterface(form->ui.Label2);
        QVERIFY(stato);
        QCOMPARE(stato->text(QAccessible::Name),
                 QStringLiteral("Datalogger non trovato, controllare la connessione"));
        QCOMPARE(stato->text(QAccessible::Description), QStringLiteral("Stato della connessione"));
    }

    void lostLinkStopsTheSequenceWithOneMessage()
    {
        scriptLogger();
        createForm();
        // The cable is pulled during the timer read: what follows would only
        // fail the same way.
        steps->during = [this](const QString& step) {
            if (step != "Command2")
                return;
            f->link.Invia_Comando("T", QString());
            f->port.injectError("Permission denied");
            f->link.Leggi_Risposta();
        };
        form->Option1[0]->setChecked(true);
        form->Command1();

        // Worked count: leggicanali, leggidata and LeggiDataAllarme, then Command2, where the link
        // fails; no later step and no mostraFinestra is recorded.
        QCOMPARE(steps->calls.size(), 4);
        QVERIFY(!steps->calls.contains("mostraFinestra"));
        QVERIFY2(status().startsWith("Collegamento con il datalogger perso"), qPrintable(status()));
        QCOMPARE(f->dialogs.boxes().size(), 1);
        const ScriptedDialogs::Box& box = f->dialogs.boxes().first();
        QVERIFY2(box.text.startsWith("Collegamento con il datalogger perso (cavo scollegato"),
                 qPrintable(box.text));
        // A single box starts with the lost-link text and ends with the port's own error detail.
        QVERIFY(box.text.endsWith("Dettaglio: Permission denied"));
        QVERIFY(form->ui.Command1->isEnabled());
    }

    void sequenceRunsTheStepsInOrder_data()
    {
        QTest::addColumn<bool>("gsm");
        QTest::newRow("GSM version") << true;
        QTest::newRow("without GSM") << false;
    }

    void sequenceRunsTheStepsInOrder()
    {
        QFETCH(bool, gsm);
        scriptLogger();
        createForm();
        form->ui.GSM->setChecked(gsm);
        form->Option1[2]->setChecked(true);
        form->show();

        form->Command1();

        // Each step sees the status left by the previous one; for example, leggidata runs while
        // "Informazione sensori: OK" shows, the text set after leggicanali.
        QStringList expected{"leggicanali | Recupero dei parametri interni",
                             "leggidata | Informazione sensori: OK",
                             "LeggiDataAllarme | Data/Ora interna: OK",
                             "Command2 | Data Allarme: OK",
                             "preacc | Timer: OK",
                             "Status | Preaccensione: OK",
                             "Aggiorna_acq | Parametri interni: OK"};
        if (gsm)
            expected << "LEGGI_GSM | Memoria: OK"
                     << "LeggiGPRS | GSM/SMS: OK"
                     << "leggi_nome | GPRS: OK";
        else
            expected << "leggi_nome | Memoria: OK";
        expected << "mostraFinestra";
        QCOMPARE(steps->calls, expected);
        QCOMPARE(status(), QStringLiteral("Stato Acquisizione: OK"));
        // Only the dialog writes: probe, model read, then "U" and "O"; the recorded steps send
        // nothing.
        QCOMPARE(f->port.written(), QByteArray("VD,UO"));
        QCOMPARE(readIni(), QByteArray(" 3 \r\n"));
        QCOMPARE(f->link.VersioneGSM, gsm);

        // One pause after the probe, after each step and after U and O.
        const int stepsRun = gsm ? 10 : 8;
        QCOMPARE(f->clock.pauses().count(0.1), 1 + stepsRun + 2);

        Ui::Form1& ui = steps->ui;
        QVERIFY(ui.PLUVIOMETRO->isChecked());
        QVERIFY(ui.data_logging->isChecked());
        QCOMPARE(f->link.ModelloDatalogger, 1);
        // The proposed name is the identifier, then day, month and two-digit year, then _VW.txt,
        // marked Confirmed.
        QCOMPARE(ui.Nome_File_Dati->text(), QStringLiteral("LOGGER01_09_12_25_VW.txt"));
        QCOMPARE(FieldColours::colourOf(ui.Nome_File_Dati), FieldColours::Confirmed);
        // The dialog is left hidden and disabled, with the port still open for the main window.
        QVERIFY(form->isHidden());
        QVERIFY(!form->isEnabled());
        QVERIFY(f->port.isOpen());
    }

    void modelAdaptations_data()
    {
        QTest::addColumn<QByteArray>("reply"); // empty: the logger stays silent
        QTest::addColumn<int>("model");
        QTest::newRow("0: analog") << QByteArray("0,") << 0;
        QTest::newRow("time-out counts as 0") << QByteArray() << 0;
        QTest::newRow("not a number counts as 0") << QByteArray("xy,") << 0;
        QTest::newRow("1: vibrating wire") << QByteArray("1,") << 1;
        // The reply is rounded to the nearest integer, and values past the largest 16-bit signed
        // value are held at 32767.
        QTest::newRow("1.6 rounds to 2") << QByteArray("1.6,") << 2;
        QTest::newRow("too large for the code") << QByteArray("99999,") << 32767;
    }

    void modelAdaptations()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, model);
        // Zero switch replies, so both boxes must end up clear whatever the model.
        scriptLogger(reply, "0,", "0,");
        createForm();
        form->Option1[0]->setChecked(true);
        form->Command1();

        QCOMPARE(f->link.ModelloDatalogger, model);
        Ui::Form1& ui = steps->ui;
        // Model 0 gets the analog layout; a time-out or a non-numeric reply counts as 0 and gets
        // it too.
        const bool analog = model == 0;
        QCOMPARE(steps->window.windowTitle(),
                 analog ? QStringLiteral("NVK VK42-VK84 16 BIT DATALOGGER")
                        : QStringLiteral("NVK VK42-VK84"));
        QCOMPARE(ui.Acquisisci_Temp->isHidden(), analog);
        QCOMPARE(ui.Acquisisci->text(),
                 analog ? QStringLiteral("Acquisisci dati Analogici")
                        : QStringLiteral("Acquisisci i dati della Corda Vibrante"));
        QCOMPARE(ui.Frame2->isHidden(), !analog);
        QCOMPARE(ui.TipoF_0->isHidden(), analog);
        QCOMPARE(ui.TipoF_1->isHidden(), analog);
        QVERIFY(!ui.PLUVIOMETRO->isChecked());
        QVERIFY(!ui.data_logging->isChecked());
        QCOMPARE(steps->calls.last(), QStringLiteral("mostraFinestra"));
    }

    void switchRepliesSetTheBox_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<Qt::CheckState>("state");
        QTest::newRow("1") << QByteArray("1,") << Qt::Checked;
        QTest::newRow("0") << QByteArray("0,") << Qt::Unchecked;
        QTest::newRow("2: grey") << QByteArray("2,") << Qt::PartiallyChecked;
        QTest::newRow("7: clear") << QByteArray("7,") << Qt::Unchecked;
        QTest::newRow("%%: clear") << QByteArray("%%,") << Qt::Unchecked;
    }

    void switchRepliesSetTheBox()
    {
        QFETCH(QByteArray, reply);
        QFETCH(Qt::CheckState, state);
        QCheckBox box;
        int presses = 0;
        connect(&box, &QCheckBox::stateChanged, this, [&] { ++presses; });
        // chopped(1) drops the trailing comma. Any reply other than 0, 1 or 2 clears the box.
        AdattamentiForm1::impostaInterruttore(&box, QString::fromLatin1(reply.chopped(1)));
        QCOMPARE(box.checkState(), state);
        // stateChanged fires on programmatic changes too, so a count of zero means the helper
        // changes the state without emitting it.
        QCOMPARE(presses, 0); // setting it from the logger sends nothing back
    }

    void proposedFileName_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("name");
        QTest::newRow("usual") << "LOGGER01" << QDate(2025, 12, 9) << "LOGGER01_09_12_25_VW.txt";
        QTest::newRow("empty identifier") << "" << QDate(2025, 12, 9) << "_09_12_25_VW.txt";
        // The year is reduced to its last two digits, so 2100 gives "00".
        QTest::newRow("new year's day 2100") << "A" << QDate(2100, 1, 1) << "A_01_01_00_VW.txt";
    }

    void proposedFileName()
    {
        QFETCH(QString, identifier);
        QFETCH(QDate, today);
        QFETCH(QString, name);
        QCOMPARE(AdattamentiForm1::nomeFileProposto(identifier, today), name);
    }

    void nameUsesTheIdentifierAsRead()
    {
        // An empty identifier leaves the name starting with its underscore.
        steps->identifier = QString();
        scriptLogger();
        createForm();
        form->Option1[1]->setChecked(true);
        form->Command1();
        QCOMPARE(steps->ui.Nome_File_Dati->text(), QStringLiteral("_09_12_25_VW.txt"));
    }

    void unwritableSettingsAreReportedAndTheConnectionRuns()
    {
        scriptLogger();
        // A folder that does not exist: the settings file cannot be written, one box names it and
        // the status keeps its first-start text.
        createForm(folder->filePath("no/such/folder"));
        QCOMPARE(f->dialogs.boxes().size(), 1);
        QVERIFY(f->dialogs.boxes()[0].text.contains("tl517.ini"));
        QCOMPARE(status(), QStringLiteral("Select a RS232"));

        form->Option1[3]->setChecked(true);
        form->Command1();
        // A second box says the connection goes on, and the sequence still reaches mostraFinestra.
        QCOMPARE(f->dialogs.boxes().size(), 2);
        QVERIFY(f->dialogs.boxes()[1].text.contains("La connessione prosegue"));
        QCOMPARE(steps->calls.last(), QStringLiteral("mostraFinestra"));
    }

    void secondPressDuringTheSequenceIsIgnored()
    {
        scriptLogger();
        createForm();
        form->Option1[0]->setChecked(true);
        // During leggidata the buttons and options are disabled; extra calls to Command1 and
        // Command2 are ignored, so leggicanali runs once, the bytes are unchanged and TCP mode
        // stays off.
        steps->during = [this](const QString& name) {
            if (name == "leggidata") {
                QVERIFY(!form->ui.Command1->isEnabled());
                QVERIFY(!form->ui.Command2->isEnabled());
                QVERIFY(!form->Option1[0]->isEnabled());
                form->Command1();
                form->Command2();
            }
        };
        form->Command1();
        QCOMPARE(steps->calls.filter("leggicanali").size(), 1);
        QCOMPARE(f->port.written(), QByteArray("VD,UO"));
        QVERIFY(!f->link.ModoTCP);
    }

    void closingDuringTheSequenceIsRefused()
    {
        scriptLogger();
        createForm();
        form->Option1[0]->setChecked(true);
        form->show();
        QSignalSpy ended(form.get(), &Form2::fineProgramma);
        // Starts true, so a close that was never attempted fails the check.
        bool chiusa = true;
        steps->during = [&](const QString& name) {
            if (name == "preacc")
                chiusa = form->close();
        };
        form->Command1();
        QVERIFY(!chiusa);
        QCOMPARE(ended.count(), 0);
        QCOMPARE(steps->calls.filter("leggi_nome").size(), 1); // the sequence went on to its end
        // The refused close shows the same refusal text as the main window.
        QCOMPARE(f->dialogs.boxes().last().text, GuardiaOperazioni::testoChiusuraRifiutata());
        // Once the sequence is over, the close is accepted and fineProgramma is emitted once.
        QVERIFY(form->close());
        QCOMPARE(ended.count(), 1);
    }

    void tcpClientErrorsShowNumberAndDescription()
    {
        createForm();
        // The TCP client's error is shown as its number and description in an Ok-only box with the
        // program title.
        emit f->tcp.errorOccurred(10061, QStringLiteral("Connection refused"));
        QCOMPARE(f->dialogs.boxes().size(), 1);
        QCOMPARE(f->dialogs.boxes()[0].title, Dialogs::programTitle());
        QCOMPARE(f->dialogs.boxes()[0].text, QStringLiteral("10061 Connection refused"));
        QCOMPARE(f->dialogs.boxes()[0].buttons, Dialogs::Buttons::Ok);
    }

    void resetAsksThenConnects_data()
    {
        QTest::addColumn<Dialogs::Answer>("answer");
        QTest::addColumn<QByteArray>("written");
        // With nothing scripted both cases end not found; Yes adds "z," between the two probes.
        QTest::newRow("no: straight to the connection") << Dialogs::Answer::No << QByteArray("VV");
        QTest::newRow("yes: z first") << Dialogs::Answer::Yes << QByteArray("Vz,V");
    }

    void resetAsksThenConnects()
    {
        QFETCH(Dialogs::Answer, answer);
        QFETCH(QByteArray, written);
        createForm();
        form->Option1[1]->setChecked(true);
        f->dialogs.answerNext(answer);
        form->Command3();
        QCOMPARE(f->dialogs.boxes().size(), 1);
        const ScriptedDialogs::Box& box = f->dialogs.boxes()[0];
        QCOMPARE(box.title, QStringLiteral("Attenzione"));
        QCOMPARE(box.text, QStringLiteral("Vuoi veramente resettare il datalogger?\r\n"
                                          "Perderai tutti i dati e tutte le impostazioni!"));
        // Yes/No, with No as the default, under a critical icon.
        QCOMPARE(box.buttons, Dialogs::Buttons::YesNo);
        QCOMPARE(box.defaultAnswer, Dialogs::Answer::No);
        QCOMPARE(box.icon, Dialogs::Icon::Critical);
        QCOMPARE(f->port.written(), written);
        QCOMPARE(status(), QStringLiteral("Datalogger non trovato, controllare la connessione"));
    }

    void hiddenButtonsConsiderOnlyTheFirstFourPorts()
    {
        createForm();
        // Option1[4] is the fifth port; Command3 and No_conn consider only the first four, so each
        // reports its own no-port status and nothing is written.
        form->Option1[4]->setChecked(true);
        form->Command3();
        QCOMPARE(status(), QStringLiteral("Nessun canale attivo!"));
        form->No_conn();
        QCOMPARE(status(), QStringLiteral("No selected channel!"));
        QVERIFY(f->port.writes().isEmpty());
    }

    void stepByStepConnectionReadsNothing()
    {
        // Only the probe is answered; No_conn runs no steps, saves port 4, leaves the file name
        // empty and hands over to the main window.
        f->port.replyTo("V", "OK");
        createForm();
        form->Option1[3]->setChecked(true);
        form->No_conn();
        // The status keeps its leading space.
        QCOMPARE(status(), QStringLiteral(" Vantrix Found"));
        QCOMPARE(steps->calls, QStringList{"mostraFinestra"});
        QCOMPARE(readIni(), QByteArray(" 4 \r\n"));
        QVERIFY(steps->ui.Nome_File_Dati->text().isEmpty());
        QVERIFY(form->isHidden());
    }

    void connessioneGoesOverTheCableAfterTheInternet()
    {
        // TCP mode is set beforehand; Command1 switches it off and talks over the serial port,
        // sending nothing by TCP.
        f->link.ModoTCP = true; // "Via internet" chosen before
        scriptLogger();
        createForm();
        form->Option1[2]->setChecked(true);
        form->Command1();
        QVERIFY(!f->link.ModoTCP);
        QCOMPARE(f->port.written(), QByteArray("VD,UO"));
        QVERIFY(f->tcp.sends().isEmpty());
        QCOMPARE(steps->calls.constLast(), QString("mostraFinestra"));
    }

    void remoteAccessPlaceholderBringsTheDialogBack()
    {
        createForm();
        form->show();
        // With nothing scripted, Command2 leaves TCP mode off and the port open, and shows a
        // top-level window titled "GSM CONNECTION".
        form->Command2();
        QVERIFY(!f->link.ModoTCP);
        QVERIFY(f->link.PortaAperta);
        QWidget* placeholder = nullptr;
        // Searched among top-level widgets because the window is not a child of the dialog.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowTitle() == "GSM CONNECTION" && w->isVisible())
                placeholder = w;
        QVERIFY(placeholder);
        form->hide();
        placeholder->close();
        // Closing it after the dialog was hidden shows the dialog again.
        QVERIFY(form->isVisible());
    }
};

QTEST_MAIN(TestForm2)
#include "test_form2.moc"
