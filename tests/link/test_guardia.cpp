/*
 * Tests GuardiaOperazioni, the one-operation-at-a-time guard reached through the FakeLink's link,
 * using the fake port, the fake clock and the scripted dialogs. An Operazione is a scoped object
 * that tests as true when it is admitted. While any operation lives, the locked controls stay
 * disabled, a second outer operation is refused with a beep, quandoLibera callbacks wait for the
 * event loop after the end, and annulla makes the waits and later commands fail at once. Each test
 * starts from a new FakeLink made in init and dropped in cleanup.
 */
#include "FakeLink.h"
#include "common/BloccoComandi.h"

#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <memory>

// One operation at a time: the lock of the device controls counted over
// nested operations, a second operation refused while one waits, timer ticks
// put off, a receive whose buffer is flushed under it, cancelling, and the
// program quitting while an operation waits.
class TestGuardia : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeLink> f;
    // Shorthand for the guard owned by the fixture's link, which all tests share.
    GuardiaOperazioni& guardia() { return f->link.guardia(); }

private slots:
    void init() { f = std::make_unique<FakeLink>(); }
    void cleanup() { f.reset(); }

    void nestedOperationsKeepTheLockUntilTheOutermostEnds()
    {
        // Only comando is locked. altro shows that controls outside the lock are never touched.
        QPushButton comando("Leggi Identificativo"), altro("Leggi la Data Start");
        guardia().impostaBlocco(BloccoComandi::di({&comando}));
        {
            const GuardiaOperazioni::Operazione esterna(guardia());
            QVERIFY(esterna);
            QVERIFY(!comando.isEnabled());
            {
                // A write reading its values back: called, not pressed.
                const GuardiaOperazioni::Operazione interna(guardia());
                QVERIFY(interna);
            }
            QVERIFY(!comando.isEnabled());
            QVERIFY(guardia().inCorso());
        }
        QVERIFY(comando.isEnabled());
        QVERIFY(altro.isEnabled());
        QVERIFY(!guardia().inCorso());
        QCOMPARE(f->dialogs.beeps(), 0);
    }

    void anOperationStartedDuringAWaitIsRefusedWithABeep()
    {
        bool eseguita = false;
        // The reply arrives 2 s after "Q", so the callback at 1 s runs while the first operation
        // is still waiting.
        f->port.replyTo("Q", "TL001,", 2.0);
        f->clock.scheduleIn(1.0, [&] {
            const GuardiaOperazioni::Operazione seconda(guardia());
            eseguita = bool(seconda);
            if (seconda)
                f->link.Invia_Comando("G", ",");
        });
        {
            const GuardiaOperazioni::Operazione prima(guardia());
            f->link.Invia_Comando("Q", "");
            QCOMPARE(f->link.Leggi_Risposta(), QString("TL001"));
        }
        QVERIFY(!eseguita);
        QCOMPARE(f->dialogs.beeps(), 1);
        // Only "Q" went out: the refused operation never sent "G".
        QCOMPARE(f->port.written(), QByteArray("Q"));
    }

    void aTickDuringAnOperationRunsOnceItHasEnded()
    {
        QObject timer;
        QStringList eseguite;
        // While the guard is free, the callback runs at once, inside the quandoLibera call.
        guardia().quandoLibera(&timer, [&] { eseguite << "libera"; });
        QCOMPARE(eseguite, QStringList{"libera"});

        {
            const GuardiaOperazioni::Operazione operazione(guardia());
            // Two ticks of the same timer while busy: the latest stands.
            guardia().quandoLibera(&timer, [&] { eseguite << "primo"; });
            // Deferred callbacks are kept per object. The second one replaces the first, and the
            // callback of an object destroyed before the end is dropped.
            guardia().quandoLibera(&timer, [&] { eseguite << "secondo"; });
            auto morto = std::make_unique<QObject>();
            guardia().quandoLibera(morto.get(), [&] { eseguite << "morto"; });
            morto.reset();
            QCoreApplication::processEvents();
            QCOMPARE(eseguite.size(), 1);
        }
        // Ending an operation does not run the deferred callback at once. It runs at the next
        // processEvents.
        QCOMPARE(eseguite.size(), 1); // not from inside the ending operation
        QCoreApplication::processEvents();
        QCOMPARE(eseguite, (QStringList{"libera", "secondo"}));
        QCOMPARE(f->dialogs.beeps(), 0);
    }

    void aTimerFiringDuringAWaitIsPutOffNotRefused()
    {
        QTimer timer;
        timer.setSingleShot(true);
        bool ammessa = false;
        QByteArray scrittoPrima;
        connect(&timer, &QTimer::timeout, [&] {
            guardia().quandoLibera(&timer, [&] {
                const GuardiaOperazioni::Operazione tick(guardia());
                ammessa = bool(tick);
                // The deferred tick runs after the operation that owned "Q" has ended, so it sees
                // only "Q" written.
                scrittoPrima = f->port.written();
            });
        });
        f->port.replyTo("Q", "TL001,", 2.0);
        {
            const GuardiaOperazioni::Operazione operazione(guardia());
            timer.start(0);
            f->link.Invia_Comando("Q", "");
            QCOMPARE(f->link.Leggi_Risposta(), QString("TL001"));
            QVERIFY(!timer.isActive()); // it fired during the wait
        }
        QVERIFY(!ammessa);
        QCoreApplication::processEvents();
        QVERIFY(ammessa);
        QCOMPARE(scrittoPrima, QByteArray("Q"));
        QCOMPARE(f->dialogs.beeps(), 0);
    }

    void aReadWhoseBufferIsFlushedUnderItFails()
    {
        // Something flushes the input during the wait, then new data comes:
        // the read must not stitch the old start to it.
        f->port.feedIn(0.5, "1,2");
        f->clock.scheduleIn(1.0, [&] {
            f->link.Svuota_Buffer();
            f->port.feed(",3,4,5,6,");
        });
        f->link.Invia_Comando("A", "");
        QCOMPARE(f->link.Leggi_Risposta(), QString("1"));
        // This failure counts as a link error, not as a timeout.
        QCOMPARE(f->link.Leggi_Risposta(), QString());
        QVERIFY(f->link.ErroreLink());
        QVERIFY(!f->link.TimeoutAvvenuto());
    }

    void cancellingEndsTheWaitsAtOnce()
    {
        const GuardiaOperazioni::Operazione operazione(guardia());
        const double inizio = f->clock.now();
        // The cancel comes 2 s into a wait that has no reply, and the read must return within the
        // next second.
        f->clock.scheduleIn(2.0, [&] { guardia().annulla(); });
        f->link.Invia_Comando("A", "");
        QCOMPARE(f->link.Leggi_Risposta(), QString());
        QVERIFY(f->link.ErroreLink());
        QCOMPARE(f->link.DescrizioneErrore(), QString("Annullato dall'utente"));
        QVERIFY(f->clock.now() - inizio < 3.0);
        // After the cancel, a command on the same operation is refused and nothing more is
        // written.
        QVERIFY(!f->link.Invia_Comando("Q", ""));
        QCOMPARE(f->port.written(), QByteArray("A"));
    }

    void aCancelEndsWithItsOperation()
    {
        {
            const GuardiaOperazioni::Operazione operazione(guardia());
            // The cancel belongs to this operation only. A later cancel with nothing running has
            // no effect, and the next operation sends and reads normally.
            guardia().annulla();
        }
        guardia().annulla(); // nothing runs: nothing to cancel
        const GuardiaOperazioni::Operazione dopo(guardia());
        f->port.replyTo("Q", "TL001,");
        QVERIFY(f->link.Invia_Comando("Q", ""));
        QCOMPARE(f->link.Leggi_Risposta(), QString("TL001"));
    }

    void closingAWindowDuringAnOperationIsRefused()
    {
        QVERIFY(guardia().chiusuraConsentita());
        const GuardiaOperazioni::Operazione operazione(guardia());
        // Asking to close while an operation runs is refused with one beep and one box carrying
        // the guard's fixed refusal text.
        QVERIFY(!guardia().chiusuraConsentita());
        QCOMPARE(f->dialogs.beeps(), 1);
        QCOMPARE(f->dialogs.boxes().size(), 1);
        QCOMPARE(f->dialogs.boxes()[0].text, GuardiaOperazioni::testoChiusuraRifiutata());
    }

    void quittingDuringTheProbeEndsItWithoutSpinning()
    {
        // Nothing answers the probe; 3 s into its 20 s reply window the
        // program is told to quit.
        FakeLink chiusa(FakeLink::Porta::MaiAperta);
        int trovato = -1;
        int attesePrima = 0;
        double fine = 0;
        // Timed to fire 3 s after the probe's settling time, while the probe is waiting for its
        // reply.
        chiusa.clock.scheduleIn(Modulo1::AssestamentoSonda + 3.0, [&] {
            attesePrima = chiusa.clock.waits();
            QCoreApplication::exit(0);
        });
        // The probe starts from the event loop, so exec is running when exit is called.
        QTimer::singleShot(0, [&] {
            trovato = chiusa.link.Cerca_Datalogger(1);
            fine = chiusa.clock.now();
            // Later operations stop at once too.
            QVERIFY(!chiusa.link.Invia_Comando("Q", ""));
            QCOMPARE(chiusa.link.Leggi_Risposta(), QString());
        });
        QCOMPARE(QCoreApplication::exec(), 0);

        // The quit ends the probe with 0 and leaves the guard in its closing state. The count of
        // clock waits stays where it was at the quit.
        QCOMPARE(trovato, 0);
        QVERIFY(chiusa.link.guardia().inChiusura());
        QCOMPARE(chiusa.clock.waits(), attesePrima); // no wait after the quit
        // The probe returns at the clock's current time, so no wait happened between its end and
        // the return.
        QVERIFY(fine - chiusa.clock.now() < 1e-9);
        QVERIFY(fine < 1000.0 + Modulo1::AssestamentoSonda + 4.0);
        // Only the probe's "V" was written. The commands sent after the quit wrote nothing.
        QCOMPARE(chiusa.port.written(), QByteArray("V"));
    }
};

QTEST_MAIN(TestGuardia)
#include "test_guardia.moc"
