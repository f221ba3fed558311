/*
 * Drives StatoMemoria's memory-status and erase operations against the FinestraProva fixture: a
 * scripted port, a fake clock that records pauses, and scripted dialogs. init builds a fresh
 * fixture for every test, locks both buttons through the link's guard and puts "prima" in the two
 * result boxes, so an operation that stops early shows up as untouched text. Each test scripts the
 * port's replies or a port error and the dialog answer, calls the slot directly or clicks its
 * button, then compares the bytes written, the box texts, the dialog boxes shown, the recorded
 * pauses and whether the buttons are enabled again.
 */
#include "FinestraProva.h"
#include "common/BloccoComandi.h"
#include "download/StatoMemoria.h"
#include "startup/ui_Form1.h"

#include <QtTest>

// Memory status and erase against the fake logger: bytes on the wire, the
// boxes, the questions and what a No or a failed port leaves alone.
class TestStatoMemoria : public QObject
{
    Q_OBJECT

    std::unique_ptr<FinestraProva> f;
    // Rebuilt in init for every test, together with the fixture it refers to.
    std::unique_ptr<StatoMemoria> memoria;

    // The two boxes as they stood before the operation.
    void boxesPrima()
    {
        f->ui.Acq_possibili->setText(QStringLiteral("prima"));
        f->ui.acq_disponibili->setText(QStringLiteral("prima"));
    }

private slots:
    void init()
    {
        f = std::make_unique<FinestraProva>();
        memoria = std::make_unique<StatoMemoria>(f->ui, f->link, f->dialogs);
        // Both buttons are placed under the guard's lock, so the test can see them disabled while
        // a request waits and enabled again afterwards.
        f->link.guardia().impostaBlocco(
            BloccoComandi::di({f->ui.Aggiorna_acq, f->ui.Azzera_memoria}));
        boxesPrima();
    }

    void statusShowsRepliesAsReceived_data()
    {
        // An empty reply means no reply is scripted for "H0,", and then "M," gets no reply either,
        // so the logger stays silent.
        QTest::addColumn<QByteArray>("canali"); // reply to "H0,"; empty: silent
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QString>("possibili");
        QTest::addColumn<QString>("disponibili");
        QTest::addColumn<bool>("avviso");

        // The "M," reply is split on commas and each field is shown as received, leading and
        // trailing blanks included: " 1000" and " 250 ".
        QTest::newRow("channels on mux 0, blanks kept")
            << QByteArray("16,") << QByteArray("H0,M,") << " 1000"
            << " 250 " << false;
        // Any reply other than zero lets the status request go on, even "0.5".
        QTest::newRow("a count that is not a whole number still counts")
            << QByteArray("0.5,") << QByteArray("H0,M,") << " 1000"
            << " 250 " << false;
        // A zero reply stops after "H0,", with no "M," request. The boxes keep "prima" and a
        // warning is shown.
        QTest::newRow("no channel on mux 0: no M")
            << QByteArray("0,") << QByteArray("H0,") << "prima"
            << "prima" << true;
        QTest::newRow("silent logger reads as no channel")
            << QByteArray() << QByteArray("H0,") << "prima"
            << "prima" << true;
    }

    void statusShowsRepliesAsReceived()
    {
        QFETCH(QByteArray, canali);
        QFETCH(QByteArray, sent);
        QFETCH(QString, possibili);
        QFETCH(QString, disponibili);
        QFETCH(bool, avviso);
        if (!canali.isEmpty()) {
            f->port.replyTo("H0,", canali);
            f->port.replyTo("M,", " 1000, 250 ,");
        }
        bool bloccato = false;
        // The check fires 1 ms into the operation, while it is still waiting on the port, and
        // records whether the button was disabled by the guard at that moment.
        f->clock.scheduleIn(0.001, [&] { bloccato = !f->ui.Aggiorna_acq->isEnabled(); });

        memoria->Aggiorna_acq();

        QCOMPARE(f->port.written(), sent);
        QCOMPARE(f->ui.Acq_possibili->text(), possibili);
        QCOMPARE(f->ui.acq_disponibili->text(), disponibili);
        QVERIFY(bloccato);
        QVERIFY(f->ui.Aggiorna_acq->isEnabled());
        if (avviso) {
            QCOMPARE(f->dialogs.boxes().size(), 1);
            const ScriptedDialogs::Box& box = f->dialogs.boxes().first();
            QCOMPARE(box.title, QStringLiteral("Attenzione"));
            QCOMPARE(box.text, QStringLiteral("Seleziona almeno un canale!"));
            QCOMPARE(box.icon, Dialogs::Icon::Information);
            QCOMPARE(box.buttons, Dialogs::Buttons::Ok);
        } else {
            QVERIFY(f->dialogs.boxes().isEmpty());
            // Success leaves exactly one pause of 0.5 s, taken between the two requests.
            QCOMPARE(f->pause(), QList<double>{0.5}); // between H and M
        }
    }

    void statusAfterPortFailureSaysTheLinkIsLost()
    {
        // With the port failing, the only box is the link-lost notice, counted by the fixture, and
        // the result boxes keep their old text.
        f->port.injectError();

        memoria->Aggiorna_acq();

        // Not "select a channel": the line, and what to do about it.
        QCOMPARE(f->dialogs.boxes().size(), 1);
        QCOMPARE(f->avvisiLinkPerso(), 1);
        QCOMPARE(f->ui.Acq_possibili->text(), QStringLiteral("prima"));
        QVERIFY(f->ui.Aggiorna_acq->isEnabled());
    }

    void eraseAsksFirst_data()
    {
        // When no answer is scripted, the dialog returns its default, which the test asserts below
        // to be No.
        QTest::addColumn<bool>("risponde"); // false: the default is taken
        QTest::addColumn<int>("risposta");
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QString>("possibili");

        // On Yes, "b" goes out alone, then a status request follows. "4000" is the first field of
        // the "M," reply.
        QTest::newRow("Yes: b alone, then the status")
            << true << int(Dialogs::Answer::Yes) << QByteArray("bH0,M,") << "4000";
        QTest::newRow("No sends nothing")
            << true << int(Dialogs::Answer::No) << QByteArray() << "prima";
        QTest::newRow("default is No") << false << 0 << QByteArray() << "prima";
    }

    void eraseAsksFirst()
    {
        QFETCH(bool, risponde);
        QFETCH(int, risposta);
        QFETCH(QByteArray, sent);
        QFETCH(QString, possibili);
        if (risponde)
            f->dialogs.answerNext(Dialogs::Answer(risposta));
        f->port.replyTo("H0,", "8,");
        f->port.replyTo("M,", "4000,4000,");

        memoria->Azzera_memoria();

        QCOMPARE(f->port.written(), sent);
        QCOMPARE(f->ui.Acq_possibili->text(), possibili);
        // In every row the confirmation question comes first and is the only box shown: a No or
        // the default sends nothing at all.
        const ScriptedDialogs::Box& box = f->dialogs.boxes().first();
        QCOMPARE(box.title, QStringLiteral("Attenzione"));
        QCOMPARE(box.text,
                 QStringLiteral(
                     "Vuoi veramente canncellare la memoria?\r\nTutti i dati saranno persi."));
        QCOMPARE(box.icon, Dialogs::Icon::Critical);
        QCOMPARE(box.buttons, Dialogs::Buttons::YesNo);
        QCOMPARE(box.defaultAnswer, Dialogs::Answer::No);
        QCOMPARE(f->dialogs.boxes().size(), 1);
        QVERIFY(f->ui.Azzera_memoria->isEnabled());
        if (!sent.isEmpty()) {
            // The erase settles 0.2 s before the status request.
            QCOMPARE(f->pause(), (QList<double>{0.2, 0.5}));
        }
    }

    void eraseOnFailedPortSaysTheLinkIsLost()
    {
        f->dialogs.answerNext(Dialogs::Answer::Yes);
        f->port.injectError();

        memoria->Azzera_memoria();

        // Answering Yes still writes nothing when the port has failed, and no pause is taken.
        QCOMPARE(f->dialogs.boxes().size(), 2); // the question, then the lost line
        QCOMPARE(f->avvisiLinkPerso(), 1);
        QVERIFY(f->port.written().isEmpty());
        QVERIFY(f->pause().isEmpty());
        QVERIFY(f->ui.Azzera_memoria->isEnabled());
    }

    void buttonsRunTheOperations()
    {
        f->port.replyTo("H0,", "8,");
        f->port.replyTo("M,", "10,9,");
        // Clicking the buttons runs the same slots. "9" is the second field of the "M," reply.
        f->ui.Aggiorna_acq->click();
        QCOMPARE(f->ui.acq_disponibili->text(), QStringLiteral("9"));

        f->ui.Azzera_memoria->click();
        // The only box is the erase question. With no scripted answer the default No is taken, so
        // no status request follows.
        QCOMPARE(f->dialogs.boxes().size(), 1);
    }
};

QTEST_MAIN(TestStatoMemoria)
#include "test_statomemoria.moc"
