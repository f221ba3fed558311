/*
 * Tests the MisCont continuous-measure window through MisContFixture, which supplies the fake
 * port, virtual clock, scripted dialogs, a temporary folder and the window. Start sends "H 0," to
 * learn the channel count, asks for a save path, and then sends "p0," once per cycle. Each cycle
 * adds a stamped row to the grid and the file until Stop, a time-out or a port error ends the run.
 * atCycle watches the grid model so a test can stop, close, inject an error or read the file in
 * the middle of a chosen cycle. The checks cover file contents, bytes written, grid shape,
 * buttons, notices and message boxes.
 */
#include "MisContFixture.h"
#include "live/Grafici.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

// The continuous-measure window on the fake port, the virtual clock and
// scripted dialogs: the bytes, the file, the grid, the notices and buttons.
class TestMisCont : public QObject
{
    Q_OBJECT

    std::unique_ptr<MisContFixture> f;

    QPushButton* button(const char* name) const { return f->window->findChild<QPushButton*>(name); }
    // The txtAvviso line edit that shows the window's notice.
    QLineEdit* notice() const { return f->window->findChild<QLineEdit*>("txtAvviso"); }
    // Start, Stop, Grafici, Chiudi enabled.
    QList<bool> buttons() const
    {
        return {button("cmdStart")->isEnabled(), button("cmdStop")->isEnabled(),
                button("cmdGraf")->isEnabled(), button("cmdChiudi")->isEnabled()};
    }
    // Runs `fn` when the cycle on grid row `row` has sent its command.
    void atCycle(int row, std::function<void()> fn)
    {
        // Shared flag so fn runs only once, even though dataChanged fires for many cells and many
        // cycles.
        auto done = std::make_shared<bool>(false);
        connect(&f->window->griglia(), &QAbstractItemModel::dataChanged, f->window.get(),
                [this, row, fn, done](const QModelIndex& i) {
                    // Cycle n is model row n-1, because the grid's row 0 is the header shown
                    // through headerData. The first change in column 0 marks the cycle.
                    if (!*done && i.row() + 1 == row && i.column() == 0) {
                        *done = true;
                        // Deferred 0.1 s on the virtual clock so fn runs while the cycle is under
                        // way, not inside the model's signal.
                        f->clock.scheduleIn(0.1, fn);
                    }
                });
    }

private slots:
    void init() { f = std::make_unique<MisContFixture>(); }
    void cleanup() { f.reset(); }

    void runRecordsEveryCycleUntilStop()
    {
        // Three channels and one reply list per cycle.
        f->script(3, {{"0812.40", "0799.00", "1200.55"},
                      {"0812.41", "0799.01", "1200.56"},
                      {"0812.42", "0799.02", "1200.57"}});
        // Queues the path that the scripted save dialog will return.
        f->dialogs.saveNext(f->path());
        QByteArray onDiskDuringThirdCycle;
        QList<bool> buttonsDuringRun;
        atCycle(3, [&] {
            onDiskDuringThirdCycle = MisContFixture::readFile(f->path());
            buttonsDuringRun = buttons();
            f->window->cmdStop(); // mid-cycle: this cycle still completes
        });
        f->window->show();
        f->window->cmdStart();

        const QStringList head{"[INIZIO DATI]", "Date,CH 0,CH 1,CH 2"};
        // Each data row starts with the fixture's stamp for its cycle number, followed by the raw
        // field texts.
        const QStringList rows{MisContFixture::stamp(1) + ",0812.40,0799.00,1200.55",
                               MisContFixture::stamp(2) + ",0812.41,0799.01,1200.56",
                               MisContFixture::stamp(3) + ",0812.42,0799.02,1200.57"};
        QCOMPARE(MisContFixture::readFile(f->path()),
                 MisContFixture::lines(head + rows + QStringList{"[FINE DATI]"}));
        // Each finished cycle was on disk before the next one ended.
        QCOMPARE(onDiskDuringThirdCycle, MisContFixture::lines(head + rows.mid(0, 2)));

        // One "H 0," and then one "p0," per completed cycle, and nothing is sent after Stop.
        QCOMPARE(f->port.written(), QByteArray("H 0,p0,p0,p0,"));
        QCOMPARE(f->dialogs.saveRequests().size(), 1);
        const Dialogs::SaveRequest& r = f->dialogs.saveRequests().first();
        QCOMPARE(r.folder, f->dir.path());
        QCOMPARE(r.proposedName, QString("mc_09-12-2023_18.5.07.txt"));
        QVERIFY(r.filter.contains("*.txt"));
        QVERIFY(f->dialogs.boxes().isEmpty());

        // Stopped mid-cycle: no empty row after the last one.
        GrigliaMisure& g = f->window->griglia();
        // Four rows are the header plus three cycles, and four columns are Date plus three
        // channels.
        QCOMPARE(g.Rows(), 4);
        QCOMPARE(g.Cols(), 4);
        QCOMPARE(g.TextMatrix(0, 3), QString("CH 2"));
        QCOMPARE(g.TextMatrix(3, 2), QString("0799.02"));
        auto* grid = f->window->findChild<QTableView*>("Grid1");
        // The date column is at least 120 px wide and each channel column is 67 px.
        QVERIFY(grid->columnWidth(0) >= 120);
        QCOMPARE(grid->columnWidth(1), 67);
        QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), QString("CH 0"));

        // During a run only Stop and Grafici are enabled. Afterwards Stop is disabled and the
        // other three are enabled.
        QCOMPARE(buttonsDuringRun, (QList<bool>{false, true, true, false}));
        QCOMPARE(buttons(), (QList<bool>{true, false, true, true}));
        QVERIFY(notice()->isHidden());
        QCOMPARE(notice()->text(), QString());
    }

    void timeoutInSecondChannelEndsTheRunNormally()
    {
        // Four channels: the second cycle answers only its first field, so the remaining three
        // time out.
        f->script(4, {{"1", "2", "3", "4"}, {"5"}});
        f->dialogs.saveNext(f->path());
        const double t0 = f->clock.now();
        f->window->cmdStart();

        const QByteArray file = MisContFixture::readFile(f->path());
        // Timed-out fields are written as "Timeout", and the run closes normally with "[FINE
        // DATI]" only.
        QVERIFY(file.endsWith(MisContFixture::lines(
            {MisContFixture::stamp(1) + ",1,2,3,4",
             MisContFixture::stamp(2) + ",5,Timeout,Timeout,Timeout", "[FINE DATI]"})));
        QVERIFY(!file.contains("TERMINATO"));
        QVERIFY(f->dialogs.boxes().isEmpty());
        // Header plus two cycles.
        QCOMPARE(f->window->griglia().Rows(), 3);
        // One time-out waited, not one per remaining field.
        QVERIFY(f->clock.now() - t0 < 2 * Modulo1::TimeoutRisposta);
        QCOMPARE(buttons(), (QList<bool>{true, false, true, true}));
    }

    void cablePulledEndsTheRunAtOnceThroughTheFailurePath()
    {
        f->script(2, {{"1", "2"}, {"3", "4"}, {"5", "6"}}, 1.0);
        f->dialogs.saveNext(f->path());
        // The error arrives during cycle 3, so only cycles 1 and 2 reach the file.
        atCycle(3, [&] { f->port.injectError("Input/output error"); });
        const double t0 = f->clock.now();
        f->window->cmdStart();

        // The run ends at once instead of waiting for a time-out.
        QVERIFY(f->clock.now() - t0 < 10.0);
        // The failure path writes its own marker after "[FINE DATI]".
        QCOMPARE(MisContFixture::readFile(f->path()),
                 MisContFixture::lines({"[INIZIO DATI]", "Date,CH 0,CH 1",
                                        MisContFixture::stamp(1) + ",1,2",
                                        MisContFixture::stamp(2) + ",3,4", "[FINE DATI]",
                                        "[FILE TERMINATO INASPETTATAMENTE]"}));
        QCOMPARE(f->dialogs.boxes().size(), 1);
        // Exactly one lost-link notice is raised.
        QCOMPARE(f->avvisiLinkPerso(), 1);
        QVERIFY(f->dialogs.boxes().first().text.endsWith("Dettaglio: Input/output error"));
        // Only "Chiudi" leads on.
        QCOMPARE(buttons(), (QList<bool>{false, true, true, true}));
        QVERIFY(!f->window->inCorso());
    }

    void badReplyToH_data()
    {
        QTest::addColumn<QByteArray>("reply"); // empty: the logger stays silent
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QList<bool>>("after"); // Start, Stop, Grafici, Chiudi
        const QString connessione = "Errore di connessione.";
        const QString richiesta = "Richiesta dati alla centralina...";
        // A silent, blank or non-numeric reply to H gives a connection error. Stop stays enabled
        // and Grafici is disabled.
        QTest::newRow("silent") << QByteArray() << "vkdesk" << connessione << richiesta
                                << QList<bool>{true, true, false, true};
        QTest::newRow("empty") << QByteArray("  ,") << "vkdesk" << connessione << richiesta
                               << QList<bool>{true, true, false, true};
        QTest::newRow("not a number") << QByteArray("x3,") << "vkdesk" << connessione << richiesta
                                      << QList<bool>{true, true, false, true};
        // Zero channels cancels the action instead, and Stop is disabled as well.
        QTest::newRow("no channel") << QByteArray("0,") << "Azione annullata"
                                    << "Attivare almeno un canale."
                                    << "Azione annullata" << QList<bool>{true, false, false, true};
    }

    void badReplyToH()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(QString, notice);
        QFETCH(QList<bool>, after);
        if (!reply.isEmpty())
            f->port.replyTo("H 0,", reply);
        f->window->cmdStart();

        QCOMPARE(f->dialogs.boxes().size(), 1);
        QCOMPARE(f->dialogs.boxes().first().title, title);
        QCOMPARE(f->dialogs.boxes().first().text, text);
        QCOMPARE(this->notice()->text(), notice);
        QVERIFY(!this->notice()->isHidden());
        QCOMPARE(buttons(), after);
        // A failed H asks for no file, writes nothing to disk and sends nothing after H.
        QVERIFY(f->dialogs.saveRequests().isEmpty());
        QCOMPARE(QDir(f->dir.path()).entryList(QDir::Files), QStringList());
        QCOMPARE(f->port.written(), QByteArray("H 0,"));
    }

    void cancelledSaveDialogChangesNothingElse()
    {
        // No save path is queued, so the dialog returns nothing; the empty cycle list means no
        // cycle runs.
        f->script(2, {});
        f->window->cmdStart(); // no path queued: the dialog is cancelled
        QCOMPARE(f->dialogs.saveRequests().size(), 1);
        // After a cancelled save, all four buttons are enabled.
        QCOMPARE(buttons(), (QList<bool>{true, true, true, true}));
        QCOMPARE(notice()->text(), QString("Richiesta dati alla centralina..."));
        QVERIFY(!notice()->isHidden());
        QCOMPARE(QDir(f->dir.path()).entryList(QDir::Files), QStringList());
        QCOMPARE(f->port.written(), QByteArray("H 0,"));
    }

    void existingFileIsReplacedAndNeverHoldsTwoRuns()
    {
        // The file already exists with other content before the first run.
        QFile old(f->path());
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("older content\r\n");
        old.close();
        // Two runs write to the same path, and the second must replace the first completely.
        for (int run = 0; run < 2; ++run) {
            f->script(1, {{QString::number(run)}});
            f->dialogs.saveNext(f->path());
            f->window->cmdStart();
        }
        const QByteArray file = MisContFixture::readFile(f->path());
        QVERIFY(file.startsWith("[INIZIO DATI]\r\nDate,CH 0\r\n"));
        QCOMPARE(file.count("[INIZIO DATI]"), 1);
        QVERIFY(!file.contains("older"));
        QVERIFY(file.contains(",1\r\n"));
        QVERIFY(!file.contains(",0\r\n"));
    }

    void stopWhileIdleThenStart()
    {
        // Stop while idle only shows its notice and disables itself.
        f->window->cmdStop();
        QCOMPARE(notice()->text(), QString("Termino lettura in corso..."));
        QVERIFY(!notice()->isHidden());
        QVERIFY(!button("cmdStop")->isEnabled());

        f->script(1, {{"7"}});
        f->dialogs.saveNext(f->path());
        QString noticeAtStart;
        bool stopEnabledDuringRun = false;
        atCycle(1, [&] { stopEnabledDuringRun = button("cmdStop")->isEnabled(); });
        // Records the notice at the first input change on the port, which happens while the run is
        // under way.
        connect(&f->port, &FakeSerialPort::inputChanged, this, [&] {
            if (noticeAtStart.isEmpty())
                noticeAtStart = notice()->text();
        });
        f->window->cmdStart();
        // Start replaces the stop notice with the request text.
        QCOMPARE(noticeAtStart, QString("Richiesta dati alla centralina..."));
        QVERIFY(stopEnabledDuringRun);
        QVERIFY(MisContFixture::readFile(f->path()).contains(",7\r\n"));
    }

    void cannotBeClosedWhileRunning()
    {
        f->script(1, {{"1"}, {"2"}});
        f->dialogs.saveNext(f->path());
        f->window->show();
        bool closed = true;
        // The close attempted during cycle 2 is refused.
        atCycle(2, [&] { closed = f->window->close(); });
        f->window->cmdStart();
        QVERIFY(!closed);
        // Once the run has ended, close succeeds.
        QVERIFY(f->window->close());
    }

    void closingOrPressingStartWhileHIsAwaitedIsRefused_data()
    {
        QTest::addColumn<bool>("chiudi");
        QTest::newRow("Chiudi") << true;
        QTest::newRow("a second Start") << false;
    }

    void closingOrPressingStartWhileHIsAwaitedIsRefused()
    {
        QFETCH(bool, chiudi);
        // As the program makes it: deleted when closed.
        QPointer<MisCont> window = new MisCont(f->link, f->dialogs, f->tabella);
        window->setCartellaProgramma(f->dir.path());
        window->show();
        // The reply to H is delayed 1 s, so the click at 0.5 s comes while H is awaited.
        f->port.replyTo("H 0,", "1,", 1.0);
        f->port.replyTo("p0,", "0,5,");
        f->dialogs.saveNext(f->path());
        f->clock.scheduleIn(0.5, [&] {
            window->findChild<QPushButton*>(chiudi ? "cmdChiudi" : "cmdStart")->click();
        });
        // The scheduled Stop ends the run so that the final close can be checked.
        f->clock.scheduleIn(2.0, [&] { window->cmdStop(); });

        window->findChild<QPushButton*>("cmdStart")->click();

        QVERIFY(window);
        // The refused second Start sent no second H.
        QCOMPARE(f->port.written().count("H 0,"), 1);
        QVERIFY(MisContFixture::readFile(f->path()).contains(",5\r\n"));
        // The refusal beeps once.
        QCOMPARE(f->dialogs.beeps(), 1);
        if (chiudi)
            QCOMPARE(f->dialogs.boxes().last().text, GuardiaOperazioni::testoChiusuraRifiutata());

        window->findChild<QPushButton*>("cmdChiudi")->click();
        // Flushes the deferred delete so the QPointer can show that the window was destroyed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!window);
    }

    void aGarbledChannelCountReadsOneMultiplexer()
    {
        QStringList sedici;
        for (int k = 0; k < 16; ++k)
            sedici << QString::number(k);
        // A channel count of 2147483647 still reads only one multiplexer: 16 channels plus Date
        // make 17 columns.
        f->script(2147483647, {sedici});
        f->dialogs.saveNext(f->path());
        f->window->cmdStart(); // the second cycle times out and ends the run
        QCOMPARE(f->window->griglia().columnCount(), 17);
        QVERIFY(MisContFixture::readFile(f->path()).contains(",14,15\r\n"));
    }

    void chartFollowsTheRunAndClosesSafely()
    {
        // Two channels over three cycles.
        f->script(2, {{"1", "10"}, {"2", "20"}, {"3", "30"}});
        f->dialogs.saveNext(f->path());
        QPointer<Grafici> chart;
        QList<int> pointsSeen;
        // The chart opens during cycle 1, with channel 1 ticked there.
        atCycle(1, [&] {
            f->window->cmdGraf();
            chart = f->window->grafici();
            chart->chkCH(1)->setChecked(true);
        });
        // After each new grid row, counts the points in channel 0's first chart segment.
        connect(&f->window->griglia(), &QAbstractItemModel::rowsInserted, this, [&] {
            if (chart)
                pointsSeen << int(chart->segmentiCanale(0).first()->count());
        });
        f->window->cmdStart();

        QVERIFY(chart);
        QVERIFY(f->window->GraficoAperto);
        QVERIFY(!button("cmdGraf")->isEnabled()); // one chart at a time
        // Redrawn after each cycle with the channels ticked at that moment.
        QCOMPARE(pointsSeen, (QList<int>{1, 2, 3}));
        // With only two channels, box 2 is hidden.
        QCOMPARE(chart->chkCH(1)->isVisible(), true);
        QCOMPARE(chart->chkCH(2)->isHidden(), true);

        // Closing the chart clears GraficoAperto and enables Grafici again.
        chart->cmdChiudi();
        QVERIFY(!f->window->GraficoAperto);
        QVERIFY(button("cmdGraf")->isEnabled());

        // The continuous window goes while its chart is open; then the chart.
        f->window->cmdGraf();
        chart = f->window->grafici();
        chart->chkCH(0)->setChecked(true);
        // The window is destroyed while its chart is open, yet the chart still redraws all three
        // points it was given.
        f->window.reset();
        chart->cmdDisegna();
        QCOMPARE(chart->segmentiCanale(0).first()->count(), 3);
        chart->cmdChiudi();
        // The chart deletes itself after closing, and QTRY_VERIFY waits for that to happen.
        QTRY_VERIFY(!chart);
    }
};

QTEST_MAIN(TestMisCont)
#include "test_miscont.moc"
