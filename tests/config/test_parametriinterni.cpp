/*
 * Tests ParametriInterni against the fake port, scripted dialogs and clock of FinestraProva. Each
 * init builds a fresh window and chains StatoMemoria, CanaliMux and ParametriInterni on the same
 * ui, link and dialogs. It then sets a command block over the Status, ReadSt and Resetta buttons.
 * Each test scripts the port's replies with replyTo before calling a handler or clicking a widget.
 * It then compares the bytes written, the widget texts and states, the field colours, the recorded
 * pauses and the dialog boxes shown.
 */
#include "FinestraProva.h"
#include "common/BloccoComandi.h"
#include "common/FieldColours.h"
#include "config/CanaliMux.h"
#include "config/ParametriInterni.h"
#include "download/StatoMemoria.h"
#include "startup/ui_Form1.h"

#include <QCheckBox>
#include <QtTest>

// Voltages, the two switches, the pulse value and the full reset against the
// fake logger.
class TestParametriInterni : public QObject
{
    Q_OBJECT

    std::unique_ptr<FinestraProva> f;
    // Declared in the order they are built, so they are destroyed in reverse: parametri goes
    // before the canali and memoria it was constructed from, and all three go before f.
    std::unique_ptr<StatoMemoria> memoria;
    std::unique_ptr<CanaliMux> canali;
    std::unique_ptr<ParametriInterni> parametri;

    // Any name other than "data_logging" yields the PLUVIOMETRO box.
    QCheckBox* casella(const QString& nome) const
    {
        return nome == QLatin1String("data_logging") ? f->ui.data_logging : f->ui.PLUVIOMETRO;
    }

private slots:
    // QtTest runs init before every test function, so no test sees the port writes, pauses or
    // dialogs of another.
    void init()
    {
        f = std::make_unique<FinestraProva>();
        memoria = std::make_unique<StatoMemoria>(f->ui, f->link, f->dialogs);
        canali = std::make_unique<CanaliMux>(f->ui, f->link, f->dialogs, *memoria);
        parametri =
            std::make_unique<ParametriInterni>(f->ui, f->link, f->dialogs, *memoria, *canali);
        // Tests check that the buttons in this block are enabled again once their command has
        // finished.
        f->link.guardia().impostaBlocco(
            BloccoComandi::di({f->ui.Status, f->ui.ReadSt, f->ui.Resetta}));
    }

    void voltagesShowTwoByTwoDigits_data()
    {
        // An empty reply registers nothing with the fake port, so the logger stays silent.
        QTest::addColumn<QByteArray>("risposta"); // empty: silent logger
        QTest::addColumn<QStringList>("shown");
        // Each value gets two integer digits and two decimals: 5.02 becomes "05.02" and 3.3
        // becomes "03.30".
        QTest::newRow("usual") << QByteArray("5.02,3.3,12.71,")
                               << QStringList{"05.02", "03.30", "12.71"};
        // The leading blank is ignored, 3.296 rounds to "03.30" and 12.6 is padded to "12.60".
        QTest::newRow("rounded to two decimals")
            << QByteArray(" 4.98,3.296,12.6,") << QStringList{"04.98", "03.30", "12.60"};
        // With no reply, all three fields get the "%%" marker instead of numbers.
        QTest::newRow("silent logger shows the marker")
            << QByteArray() << QStringList{"%%", "%%", "%%"};
    }

    void voltagesShowTwoByTwoDigits()
    {
        QFETCH(QByteArray, risposta);
        QFETCH(QStringList, shown);
        if (!risposta.isEmpty())
            f->port.replyTo("W", risposta);
        // The field is marked Edited beforehand so that the check below shows a read leaves its
        // colour alone.
        FieldColours::setColour(f->ui.parameters_0, FieldColours::Edited);

        parametri->Status();

        // Exactly one "W" goes out, even when the logger is silent, so there is no retry.
        QCOMPARE(f->port.written(), QByteArray("W"));
        QCOMPARE((QStringList{f->ui.parameters_0->text(), f->ui.parameters_1->text(),
                              f->ui.parameters_2->text()}),
                 shown);
        QCOMPARE(FieldColours::colourOf(f->ui.parameters_0), FieldColours::Edited);
        QVERIFY(f->ui.Status->isEnabled());
    }

    // The check box states a flag reply gives; the same for O at start-up.
    void flagReplySetsTheBox_data()
    {
        QTest::addColumn<QByteArray>("risposta"); // empty: silent logger
        QTest::addColumn<int>("stato");
        // The reply is rounded to the nearest state: 0, 1 and 2 map to cleared, ticked and grey,
        // and anything else clears the box.
        QTest::newRow("1 ticks") << QByteArray("1,") << int(Qt::Checked);
        QTest::newRow("0 clears") << QByteArray("0,") << int(Qt::Unchecked);
        QTest::newRow("2 greys") << QByteArray("2,") << int(Qt::PartiallyChecked);
        QTest::newRow("leading blank") << QByteArray(" 1,") << int(Qt::Checked);
        QTest::newRow("1.4 rounds to 1") << QByteArray("1.4,") << int(Qt::Checked);
        QTest::newRow("3 leaves it clear") << QByteArray("3,") << int(Qt::Unchecked);
        QTest::newRow("-1 leaves it clear") << QByteArray("-1,") << int(Qt::Unchecked);
        QTest::newRow("garbage leaves it clear") << QByteArray("x,") << int(Qt::Unchecked);
        QTest::newRow("silent logger leaves it clear") << QByteArray() << int(Qt::Unchecked);
    }

    void flagReplySetsTheBox()
    {
        QFETCH(QByteArray, risposta);
        QFETCH(int, stato);
        // The box starts ticked, so the rows expecting Unchecked show that the read actively
        // cleared it.
        f->ui.data_logging->setChecked(true);
        if (!risposta.isEmpty())
            f->port.replyTo("O", risposta);

        parametri->ReadSt();

        // One "O" is sent whatever the reply.
        QCOMPARE(f->port.written(), QByteArray("O"));
        QCOMPARE(int(f->ui.data_logging->checkState()), stato);
        QVERIFY(f->ui.ReadSt->isEnabled());
    }

    void pressSendsTheOppositeAndShowsTheReadBack_data()
    {
        // box picks the check box through casella, prima is its state before the click and bottone
        // is the mouse button used.
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("prima");
        QTest::addColumn<int>("bottone");
        QTest::addColumn<QByteArray>("lettura"); // what the read-back request ends with
        QTest::addColumn<QByteArray>("risposta");
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<int>("dopo");
        const int left = Qt::LeftButton;
        // A ticked box sends the opposite value, "o0,", and then reads back with "O".
        QTest::newRow("acquisition ticked: 0, then O")
            << "data_logging" << int(Qt::Checked) << left << QByteArray("O") << QByteArray("0,")
            << QByteArray("o0,O") << int(Qt::Unchecked);
        QTest::newRow("acquisition clear: 1, then O")
            << "data_logging" << int(Qt::Unchecked) << left << QByteArray("O") << QByteArray("1,")
            << QByteArray("o1,O") << int(Qt::Checked);
        // The logger answers 0 after "o1,", and the box follows that reply, not the press.
        QTest::newRow("logger keeps its state: the box shows it")
            << "data_logging" << int(Qt::Unchecked) << left << QByteArray("O") << QByteArray("0,")
            << QByteArray("o1,O") << int(Qt::Unchecked);
        QTest::newRow("right button counts too")
            << "data_logging" << int(Qt::Checked) << int(Qt::RightButton) << QByteArray("O")
            << QByteArray("0,") << QByteArray("o0,O") << int(Qt::Unchecked);
        // PartiallyChecked is not treated as ticked, so the press sends 1.
        QTest::newRow("grey counts as not ticked")
            << "data_logging" << int(Qt::PartiallyChecked) << left << QByteArray("O")
            << QByteArray("1,") << QByteArray("o1,O") << int(Qt::Checked);
        // The event counter switches with "u" and reads back with "U,", which carries a trailing
        // comma.
        QTest::newRow("event counter ticked: 0, then U with a comma")
            << "PLUVIOMETRO" << int(Qt::Checked) << left << QByteArray("U,") << QByteArray("0,")
            << QByteArray("u0,U,") << int(Qt::Unchecked);
        QTest::newRow("event counter clear: 1, then U with a comma")
            << "PLUVIOMETRO" << int(Qt::Unchecked) << left << QByteArray("U,") << QByteArray("1,")
            << QByteArray("u1,U,") << int(Qt::Checked);
    }

    void pressSendsTheOppositeAndShowsTheReadBack()
    {
        QFETCH(QString, box);
        QFETCH(int, prima);
        QFETCH(int, bottone);
        QFETCH(QByteArray, lettura);
        QFETCH(QByteArray, risposta);
        QFETCH(QByteArray, sent);
        QFETCH(int, dopo);
        QCheckBox* c = casella(box);
        c->setCheckState(Qt::CheckState(prima));
        // The first three bytes of sent are the switch command, such as "o0," or "u1,", which gets
        // an empty reply.
        f->port.replyTo(sent.left(3), "");
        f->port.replyTo(lettura, risposta);

        // A whole click: the box's own click handling must not flip it after.
        QTest::mouseClick(c, Qt::MouseButton(bottone));

        QCOMPARE(f->port.written(), sent);
        QCOMPARE(int(c->checkState()), dopo);
        // Half a second between the switch and the read-back.
        const QList<FakeSerialPort::Write>& w = f->port.writes();
        // Steps back lettura.size() entries from the last write, for example two for "U,", and
        // requires more than half a second between that write and the last one.
        QVERIFY(w.last().time - w[w.size() - 1 - lettura.size()].time > 0.5);
        // The first pause recorded is the 0.5 s wait itself.
        QCOMPARE(f->pause().first(), 0.5);
    }

    void secondPressWhileWaitingIsIgnored()
    {
        f->ui.data_logging->setChecked(true);
        // The read-back reply is delayed by 1.0 s, and the second click is scheduled for the same
        // moment, so it lands while the first press is still waiting.
        f->port.replyTo("O", "0,", 1.0);
        f->clock.scheduleIn(1.0, [&] { QTest::mouseClick(f->ui.data_logging, Qt::LeftButton); });

        QTest::mouseClick(f->ui.data_logging, Qt::LeftButton);

        // Only one switch and read-back pair goes out, so the second click produced no command.
        QCOMPARE(f->port.written(), QByteArray("o0,O"));
        QVERIFY(!f->ui.data_logging->isChecked());
    }

    void keyboardDoesNotFlipTheSwitches()
    {
        // A plain QCheckBox toggles on Space; here both boxes must stay cleared and nothing may be
        // written.
        for (QCheckBox* c : {f->ui.data_logging, f->ui.PLUVIOMETRO}) {
            c->setFocus();
            QTest::keyClick(c, Qt::Key_Space);
            QVERIFY(!c->isChecked());
        }
        QVERIFY(f->port.written().isEmpty());
    }

    void anyKeyMarksThePulseValueEdited()
    {
        // Navigation and modifier keys count as well as digits; the colour is reset to ToRead
        // before each key so that each key is tested on its own.
        for (Qt::Key tasto : {Qt::Key_Left, Qt::Key_Delete, Qt::Key_Shift, Qt::Key_5}) {
            FieldColours::setColour(f->ui.mmpioggia, FieldColours::ToRead);
            QTest::keyClick(f->ui.mmpioggia, tasto);
            QCOMPARE(FieldColours::colourOf(f->ui.mmpioggia), FieldColours::Edited);
        }
    }

    void pulseValueReadIsTrimmedAndToRead()
    {
        FieldColours::setColour(f->ui.mmpioggia, FieldColours::Edited);
        // The padded reply "  0.25  ," must show as "0.25".
        f->port.replyTo("<", "  0.25  ,");

        parametri->mmpioggialeggi();

        QCOMPARE(f->port.written(), QByteArray("<"));
        QCOMPARE(f->ui.mmpioggia->text(), QStringLiteral("0.25"));
        QCOMPARE(FieldColours::colourOf(f->ui.mmpioggia), FieldColours::ToRead);
    }

    void pulseValueWriteSendsTrimmedThenReadsBack()
    {
        // The blanks around the text are dropped, so ">0.2," is sent, followed by the "<"
        // read-back.
        f->ui.mmpioggia->setText(QStringLiteral("  0.2 "));
        FieldColours::setColour(f->ui.mmpioggia, FieldColours::Edited);
        f->port.replyTo(">0.2,", "");
        f->port.replyTo("<", "0.2,");

        // Clicking the button rather than calling the slot also checks that the button is
        // connected.
        f->ui.mmpioggiatastoscrivi->click();

        QCOMPARE(f->port.written(), QByteArray(">0.2,<"));
        QCOMPARE(f->ui.mmpioggia->text(), QStringLiteral("0.2"));
        QCOMPARE(FieldColours::colourOf(f->ui.mmpioggia), FieldColours::ToRead);
    }

    void pulseValueWithACommaIsRefused()
    {
        // A comma is the field separator on the line, so "0,2" is refused: nothing is sent and the
        // text is kept.
        f->ui.mmpioggia->setText(QStringLiteral("0,2"));

        parametri->mmpioggiatastoscrivi();

        QVERIFY(f->port.written().isEmpty());
        QCOMPARE(f->ui.mmpioggia->text(), QStringLiteral("0,2"));
        QCOMPARE(f->dialogs.boxes().size(), 1);
        const ScriptedDialogs::Box& box = f->dialogs.boxes().first();
        QCOMPARE(box.title, QStringLiteral("Attenzione"));
        QVERIFY2(box.text.contains(QStringLiteral("impulsi")), qPrintable(box.text));
        QCOMPARE(box.buttons, Dialogs::Buttons::Ok);
    }

    void resetAsksFirst_data()
    {
        QTest::addColumn<bool>("risponde"); // false: the default is taken
        QTest::newRow("No") << true;
        QTest::newRow("default") << false;
    }

    void resetAsksFirst()
    {
        QFETCH(bool, risponde);
        if (risponde)
            f->dialogs.answerNext(Dialogs::Answer::No);

        parametri->Resetta();

        // Neither a No nor the default sends anything to the logger.
        QVERIFY(f->port.written().isEmpty());
        QCOMPARE(f->dialogs.boxes().size(), 1);
        const ScriptedDialogs::Box& box = f->dialogs.boxes().first();
        QCOMPARE(box.title, QStringLiteral("Attenzione"));
        QCOMPARE(
            box.text,
            QStringLiteral("Vuoi veramente resettare il datalogger?\r\nTu perderai tutti i dati"));
        QCOMPARE(box.icon, Dialogs::Icon::Critical);
        QCOMPARE(box.buttons, Dialogs::Buttons::YesNo);
        QCOMPARE(box.defaultAnswer, Dialogs::Answer::No);
        QVERIFY(f->ui.Resetta->isEnabled());
    }

    void resetYesReadsTheMainSettingsAgainInOrder()
    {
        // The interval and identifier reads belong to other pages; here they
        // stand in with their requests.
        parametri->impostaLettureDopoReset(
            {[this] {
                 // The "C," request reads three replies, which matches the three fields of
                 // "000,015,000," scripted below.
                 f->link.Invia_Comando(QStringLiteral("C"), QStringLiteral(","));
                 for (int i = 0; i < 3; ++i)
                     f->link.Leggi_Risposta();
             },
             [this] {
                 f->link.Invia_Comando(QStringLiteral("Q"), QString());
                 f->link.Leggi_Risposta();
             }});
        // The replies follow the order of the expected writes: reset, memory status, the four
        // channel counts, interval, identifier and flag.
        f->dialogs.answerNext(Dialogs::Answer::Yes);
        f->port.replyTo("z", "");
        f->port.replyTo("H0,", "8,");
        f->port.replyTo("M,", "4000,4000,");
        for (int m = 0; m < 4; ++m)
            f->port.replyTo("H " + QByteArray::number(m) + ",", "8,");
        f->port.replyTo("C,", "000,015,000,");
        f->port.replyTo("Q", "SITO1,");
        f->port.replyTo("O", "1,");

        parametri->Resetta();

        // The two read-backs set through impostaLettureDopoReset run after the channels and before
        // the final "O" flag read.
        QCOMPARE(f->port.written(), QByteArray("z"
                                               "H0,M,"
                                               "H 0,H 1,H 2,H 3,"
                                               "C,"
                                               "Q"
                                               "O"));
        // Twelve pauses in all; the 2.0 s one falls inside the channel block.
        QCOMPARE(f->pause(), (QList<double>{0.2, 0.2,                     // after z
                                            0.5, 0.2,                     // memory status
                                            0.2, 0.2, 0.2, 0.2, 2.0, 0.2, // channels
                                            0.2,                          // interval
                                            0.2}));                       // identifier
        // The "M," reply "4000,4000," gives 4000 acquisitions, and the "H 3," reply fills MUX_3
        // with 8.
        QCOMPARE(f->ui.Acq_possibili->text(), QStringLiteral("4000"));
        QCOMPARE(f->ui.MUX_3->text(), QStringLiteral("8"));
        QVERIFY(f->ui.data_logging->isChecked());
        // The confirmation question is the only box shown on success.
        QCOMPARE(f->dialogs.boxes().size(), 1);
        QVERIFY(f->ui.Resetta->isEnabled());
    }

    void resetStopsAtAPortFailure()
    {
        f->dialogs.answerNext(Dialogs::Answer::Yes);
        f->port.replyTo("z", "");
        // The cable is pulled while the logger restarts.
        f->clock.scheduleIn(0.1, [this] { f->port.injectError(); });
        // MUX_0 is pre-filled so the check below shows that no channel read overwrote it.
        f->ui.MUX_0->setText(QStringLiteral("8"));

        parametri->Resetta();

        QCOMPARE(f->port.written(), QByteArray("z"));
        // No "select a channel" box for a failed port, no further reads: the
        // question, then once what happened to the line.
        QCOMPARE(f->dialogs.boxes().size(), 2);
        // The lost link is reported exactly once, even though several reads were still to come.
        QCOMPARE(f->avvisiLinkPerso(), 1);
        QCOMPARE(f->ui.MUX_0->text(), QStringLiteral("8"));
        QVERIFY(f->ui.Resetta->isEnabled());
    }
};

// QTEST_MAIN supplies main(), and the moc include is needed because the Q_OBJECT class is defined
// in this .cpp.
QTEST_MAIN(TestParametriInterni)
#include "test_parametriinterni.moc"
