/*
 * Tests CanaliMux against FinestraProva's fake port and virtual clock: the four "H" reads, the
 * erase-confirm-write-readback path, the edit rule of the MUX boxes and the refusals before
 * anything is sent. init builds a fresh window, memory status and channel object for each test. It
 * registers the two channel buttons with the link's lock, so a test can see Scrivicanali disabled
 * during an operation and enabled after it. The helpers fill and collect the four boxes in index
 * order and script one reply per channel read.
 */
#include "FinestraProva.h"
#include "common/BloccoComandi.h"
#include "common/FieldColours.h"
#include "config/CanaliMux.h"
#include "download/StatoMemoria.h"
#include "startup/ui_Form1.h"

#include <QtTest>

// Channel counts against the fake logger: the read, the erase-and-write with
// its question, the change rule of the boxes and the refusals.
class TestCanaliMux : public QObject
{
    Q_OBJECT

    std::unique_ptr<FinestraProva> f;
    // CanaliMux takes this object because a write ends with the memory-status exchange ("H0," and
    // "M,") seen in writeYesErasesWritesAndReadsBack.
    std::unique_ptr<StatoMemoria> memoria;
    std::unique_ptr<CanaliMux> canali;

    // Position m here matches the index in the "H m," and "h m," commands.
    QList<QLineEdit*> mux() const { return {f->ui.MUX_0, f->ui.MUX_1, f->ui.MUX_2, f->ui.MUX_3}; }

    void impostaConte(const QStringList& testi)
    {
        // testi must hold at least four entries.
        for (int m = 0; m < 4; ++m)
            mux()[m]->setText(testi[m]);
    }

    QStringList conte() const
    {
        QStringList testi;
        for (QLineEdit* box : mux())
            testi << box->text();
        return testi;
    }

    // The logger answering the four "H" reads.
    void rispondeConte(const QList<QByteArray>& risposte)
    {
        // Replies are keyed on the exact bytes written, with a blank between the letter and the
        // index and a trailing comma.
        for (int m = 0; m < 4; ++m)
            f->port.replyTo("H " + QByteArray::number(m) + ",", risposte[m]);
    }

private slots:
    void init()
    {
        f = std::make_unique<FinestraProva>();
        memoria = std::make_unique<StatoMemoria>(f->ui, f->link, f->dialogs);
        canali = std::make_unique<CanaliMux>(f->ui, f->link, f->dialogs, *memoria);
        // Only the two channel buttons are locked, so the test can observe Scrivicanali during a
        // read.
        f->link.guardia().impostaBlocco(BloccoComandi::di({f->ui.leggicanali, f->ui.Scrivicanali}));
    }

    // Before any read, every box carries the ToRead colour with this base colour.
    void boxesStartInTheirPalerDesignColour()
    {
        for (QLineEdit* box : mux()) {
            QCOMPARE(FieldColours::colourOf(box), FieldColours::ToRead);
            QCOMPARE(box->palette().color(QPalette::Base), QColor(255, 255, 192));
        }
    }

    // Integers outside 0..16 become "0". In-range fractions such as 8.5 and non-numbers are left
    // as typed, while 16.5 exceeds 16 and is replaced.
    void typingFollowsTheChangeRule_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("17 becomes 0") << "17"
                                      << "0";
        QTest::newRow("-1 becomes 0") << "-1"
                                      << "0";
        QTest::newRow("16 stays") << "16"
                                  << "16";
        QTest::newRow("0 stays") << "0"
                                 << "0";
        QTest::newRow("8.5 stays as typed") << "8.5"
                                            << "8.5";
        QTest::newRow("16.5 is above 16") << "16.5"
                                          << "0";
        QTest::newRow("not a number stays") << "abc"
                                            << "abc";
    }

    // The box is cleared first so each row's keys start from an empty box. The last check shows
    // that typing never talks to the logger.
    void typingFollowsTheChangeRule()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        f->ui.MUX_0->clear();
        QTest::keyClicks(f->ui.MUX_0, typed);
        QCOMPARE(f->ui.MUX_0->text(), shown);
        QCOMPARE(FieldColours::colourOf(f->ui.MUX_0), FieldColours::Edited);
        QVERIFY(f->port.written().isEmpty());
    }

    // A row with an empty reply list scripts no replies, so each read times out.
    void readShowsRepliesConfirmed_data()
    {
        QTest::addColumn<QList<QByteArray>>("risposte"); // empty: silent logger
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("colore");
        using R = QList<QByteArray>;
        const int confermato = FieldColours::Confirmed;
        // A leading blank in a reply is kept in the box, and the trailing comma is dropped.
        QTest::newRow("counts as received")
            << R{" 16,", "8,", "0,", " 3,"} << QStringList{" 16", "8", "0", " 3"} << confermato;
        // 17, -1 and 99 lie outside 0..16 and show "0". 16 is kept.
        QTest::newRow("out of range becomes 0")
            << R{"17,", "-1,", "16,", "99,"} << QStringList{"0", "0", "16", "0"} << confermato;
        // The marker is no count of the logger's: still to read.
        QTest::newRow("silent logger shows the marker")
            << R{} << QStringList{"%%", "%%", "%%", "%%"} << int(FieldColours::ToRead);
    }

    void readShowsRepliesConfirmed()
    {
        QFETCH(QList<QByteArray>, risposte);
        QFETCH(QStringList, shown);
        QFETCH(int, colore);
        if (!risposte.isEmpty())
            rispondeConte(risposte);
        bool bloccato = false;
        // At 0.001 s on the virtual clock the first read is under way, so this samples the lock
        // while the operation runs.
        f->clock.scheduleIn(0.001, [&] { bloccato = !f->ui.Scrivicanali->isEnabled(); });

        canali->leggicanali();

        // All four reads are sent even when the logger stays silent.
        QCOMPARE(f->port.written(), QByteArray("H 0,H 1,H 2,H 3,"));
        QCOMPARE(conte(), shown);
        for (QLineEdit* box : mux())
            QCOMPARE(int(FieldColours::colourOf(box)), colore);
        // 0.2 s after each read, 2 s at the end.
        QCOMPARE(f->pause(), (QList<double>{0.2, 0.2, 0.2, 0.2, 2.0}));
        // The button was locked during the read and is released once it ends.
        QVERIFY(bloccato);
        QVERIFY(f->ui.Scrivicanali->isEnabled());
    }

    // Answering Yes runs the erase "b,", the four "h" writes, the four "H" read-backs, and then
    // the memory-status exchange.
    void writeYesErasesWritesAndReadsBack()
    {
        impostaConte({"16", "8", "0", "0"});
        f->dialogs.answerNext(Dialogs::Answer::Yes);
        f->port.replyTo("b,", "");
        rispondeConte({"16,", "8,", "0,", "0,"});
        // "H0," has no blank and is scripted apart from the channel reads, which are "H 0," with a
        // blank.
        f->port.replyTo("H0,", "16,");
        f->port.replyTo("M,", "2000,1500,");

        canali->Scrivicanali();

        // Each write puts the count after the index, separated by ", ": box "16" goes out as "h 0,
        // 16,".
        QCOMPARE(f->port.written(), QByteArray("b,"
                                               "h 0, 16,h 1, 8,h 2, 0,h 3, 0,"
                                               "H 0,H 1,H 2,H 3,"
                                               "H0,M,"));
        QCOMPARE(conte(), (QStringList{"16", "8", "0", "0"}));
        for (QLineEdit* box : mux())
            QCOMPARE(FieldColours::colourOf(box), FieldColours::Confirmed);
        // The "M," reply "2000,1500," puts its second field, 1500, into acq_disponibili.
        QCOMPARE(f->ui.acq_disponibili->text(), QStringLiteral("1500"));
        // Erase settle, no pause between the four writes, the read-back's
        // pauses, then around the memory status and the closing 2 s.
        QCOMPARE(f->pause(), (QList<double>{0.2, 0.2, 0.2, 0.2, 0.2, 2.0, 0.2, 0.5, 0.2, 2.0}));

        // The confirmation is the only box shown on this path.
        QCOMPARE(f->dialogs.boxes().size(), 1);
        const ScriptedDialogs::Box& box = f->dialogs.boxes().first();
        QCOMPARE(box.title, QStringLiteral("Attenzione"));
        QCOMPARE(box.text, QStringLiteral("Questa operazione necessita l'azzeramento della "
                                          "memoria. Vuoi proseguire?\r\nTutti i dati verranno "
                                          "persi."));
        QCOMPARE(box.icon, Dialogs::Icon::Critical);
        QCOMPARE(box.buttons, Dialogs::Buttons::YesNo);
        // The question defaults to No, so an unanswered box cancels the write.
        QCOMPARE(box.defaultAnswer, Dialogs::Answer::No);
        QVERIFY(f->ui.Scrivicanali->isEnabled());
    }

    // With risponde false no answer is scripted, and the box's default No applies.
    void writeNoSendsNothing_data()
    {
        QTest::addColumn<bool>("risponde"); // false: the default is taken
        QTest::newRow("No") << true;
        QTest::newRow("default") << false;
    }

    void writeNoSendsNothing()
    {
        QFETCH(bool, risponde);
        impostaConte({"4", "5", "6", "7"});
        // MUX_1 is set Confirmed here, while MUX_0 keeps the Edited colour left by impostaConte.
        // The test checks that a refused confirmation leaves both colours as they were.
        FieldColours::setColour(f->ui.MUX_1, FieldColours::Confirmed);
        if (risponde)
            f->dialogs.answerNext(Dialogs::Answer::No);

        canali->Scrivicanali();

        QVERIFY(f->port.written().isEmpty());
        QCOMPARE(conte(), (QStringList{"4", "5", "6", "7"}));
        QCOMPARE(FieldColours::colourOf(f->ui.MUX_0), FieldColours::Edited);
        QCOMPARE(FieldColours::colourOf(f->ui.MUX_1), FieldColours::Confirmed);
        // Only the closing 2 s pause remains when nothing is sent.
        QCOMPARE(f->pause(), QList<double>{2.0});
        QVERIFY(f->ui.Scrivicanali->isEnabled());
    }

    // The refusal names the first box that fails, as "CH MUXn".
    void writeRefusesCountsTheLoggerCannotTake_data()
    {
        QTest::addColumn<QStringList>("testi");
        QTest::addColumn<QString>("nomeBox");
        QTest::newRow("fraction") << QStringList{"16", "8", "8.5", "0"} << "CH MUX2";
        // The "%%" shown after a silent read is refused like any other non-integer.
        QTest::newRow("time-out marker") << QStringList{"%%", "8", "0", "0"} << "CH MUX0";
        QTest::newRow("empty box") << QStringList{"16", "8", "0", ""} << "CH MUX3";
        QTest::newRow("not a number") << QStringList{"16", "otto", "0", "0"} << "CH MUX1";
    }

    void writeRefusesCountsTheLoggerCannotTake()
    {
        QFETCH(QStringList, testi);
        QFETCH(QString, nomeBox);
        impostaConte(testi);
        // Yes is scripted but never used: the check runs before the question, so the only box is
        // the refusal.
        f->dialogs.answerNext(Dialogs::Answer::Yes);

        canali->Scrivicanali();

        QVERIFY(f->port.written().isEmpty());
        QCOMPARE(f->dialogs.boxes().size(), 1); // the refusal, not the question
        const ScriptedDialogs::Box& box = f->dialogs.boxes().first();
        QCOMPARE(box.title, QStringLiteral("Attenzione"));
        QVERIFY2(box.text.contains(nomeBox), qPrintable(box.text));
        QCOMPARE(box.buttons, Dialogs::Buttons::Ok);
        QCOMPARE(conte(), testi);
    }

    void writeStopsWhenTheEraseCannotBeSent()
    {
        impostaConte({"16", "8", "0", "0"});
        f->dialogs.answerNext(Dialogs::Answer::Yes);
        // The injected error makes the first send, the erase, fail.
        f->port.injectError();

        canali->Scrivicanali();

        // No counts, no read-back, no memory status box: the question, then
        // what happened to the line.
        QCOMPARE(f->dialogs.boxes().size(), 2);
        // The failed line is reported once.
        QCOMPARE(f->avvisiLinkPerso(), 1);
        QCOMPARE(conte(), (QStringList{"16", "8", "0", "0"}));
        // Only the closing 2 s pause runs after the failure.
        QCOMPARE(f->pause(), QList<double>{2.0});
        QVERIFY(f->ui.Scrivicanali->isEnabled());
    }

    // This test checks the buttons' wiring. The write's question goes unanswered and takes its
    // default.
    void buttonsRunTheOperations()
    {
        rispondeConte({"1,", "2,", "3,", "4,"});
        f->ui.leggicanali->click();
        QCOMPARE(conte(), (QStringList{"1", "2", "3", "4"}));

        f->ui.Scrivicanali->click();
        QCOMPARE(f->dialogs.boxes().size(), 1);
    }
};

// Each test class builds into its own executable with its own main.
QTEST_MAIN(TestCanaliMux)
#include "test_canalimux.moc"
