#include "HayesModem.h"
#include "LoggerModel.h"
#include "LoggerProtocol.h"

#include <QtTest>

namespace {

// The modem with a logger behind it, driven by hand on a millisecond clock.
struct Linea
{
    LoggerModel model;
    LoggerProtocol protocol{model};
    HayesModem modem;
    qint64 now = 5000;

    explicit Linea(const HayesModem::Options& opzioni = opzioniProva()) : modem(protocol, opzioni)
    {
        model.identifier = "DIGA04";
    }

    static HayesModem::Options opzioniProva()
    {
        HayesModem::Options o;
        o.dialDelayMs = 1500;
        o.guardMs = 1000;
        o.busyNumbers = {"0300000001"};
        o.noCarrierNumbers = {"0300000002"};
        return o;
    }

    QByteArray invia(const QByteArray& testo, qint64 dopoMs = 0)
    {
        now += dopoMs;
        return modem.feed(testo, now);
    }
    // Lets time pass, answering whatever falls due meanwhile.
    QByteArray attendi(qint64 ms)
    {
        const qint64 fine = now + ms;
        QByteArray out;
        for (qint64 d = modem.nextDeadline(); d >= 0 && d <= fine; d = modem.nextDeadline()) {
            now = qMax(now, d);
            out += modem.poll(now);
        }
        now = fine;
        return out;
    }
    // Echo off, then a dial that answers.
    void inLinea()
    {
        invia("ATE0\r");
        invia("ATD0301234567\r");
        attendi(2000);
    }
};

} // namespace

class TestSimModem : public QObject
{
    Q_OBJECT

private slots:
    void probeAnswers()
    {
        Linea l;
        // Echo is on after power-on; ATE0 itself is still echoed.
        QCOMPARE(l.invia("ATE0\r"), QByteArray("ATE0\r\r\nOK\r\n"));
        const QByteArray identita = l.invia("ATI3\r");
        QCOMPARE(identita, "\r\n" + HayesModem::kIdentification + "\r\n\r\nOK\r\n");
        QVERIFY(identita.size() > 8);
        QCOMPARE(l.invia("AT\r"), QByteArray("\r\nOK\r\n"));
        QCOMPARE(l.invia("atx0\r"), QByteArray("\r\nOK\r\n"));
        // Line noise before AT is skipped; a line without AT gets no answer.
        QCOMPARE(l.invia("xxATE1\r"), QByteArray("\r\nOK\r\n"));
        QCOMPARE(l.invia("hello\r"), QByteArray("hello\r"));
    }

    void dialAnswers_data()
    {
        QTest::addColumn<QByteArray>("numero");
        QTest::addColumn<QByteArray>("esito");
        QTest::addColumn<bool>("inLinea");
        QTest::newRow("answers") << QByteArray("0301234567") << QByteArray("CONNECT 9600") << true;
        QTest::newRow("busy") << QByteArray("0300000001") << QByteArray("BUSY") << false;
        QTest::newRow("no carrier")
            << QByteArray("0300000002") << QByteArray("NO CARRIER") << false;
    }

    void dialAnswers()
    {
        QFETCH(QByteArray, numero);
        QFETCH(QByteArray, esito);
        QFETCH(bool, inLinea);
        Linea l;
        l.invia("ATE0\r");
        QCOMPARE(l.invia("ATD" + numero + "\r"), QByteArray());
        QCOMPARE(l.attendi(1400), QByteArray()); // the dial takes its time
        QCOMPARE(l.attendi(200), "\r\n" + esito + "\r\n");
        QCOMPARE(l.modem.online(), inLinea);
        // On line the logger answers; otherwise the modem takes the text as noise.
        QByteArray risposta = l.invia("Q");
        risposta += l.attendi(500);
        QCOMPARE(risposta, inLinea ? QByteArray("DIGA04,") : QByteArray());
    }

    void keyAbandonsTheDial()
    {
        Linea l;
        l.invia("ATE0\r");
        l.invia("ATD0301234567\r");
        QCOMPARE(l.invia("+", 300), QByteArray("\r\nNO CARRIER\r\n"));
        QCOMPARE(l.invia("++ATH\r", 20), QByteArray("\r\nOK\r\n"));
        QCOMPARE(l.attendi(5000), QByteArray());
        QVERIFY(!l.modem.callUp());
    }

    void escapeAfterGuardThenHangUp()
    {
        Linea l;
        l.inLinea();
        QVERIFY(l.modem.online());
        for (qint64 dopo : {1200, 10, 10})
            QCOMPARE(l.invia("+", dopo), QByteArray());
        QCOMPARE(l.attendi(900), QByteArray()); // guard time not over yet
        QCOMPARE(l.attendi(200), QByteArray("\r\nOK\r\n"));
        QVERIFY(!l.modem.online());
        QVERIFY(l.modem.callUp());
        QCOMPARE(l.invia("ATH\r"), QByteArray("\r\nOK\r\n"));
        QVERIFY(!l.modem.callUp());
        QCOMPARE(l.invia("ATO\r"), QByteArray("\r\nNO CARRIER\r\n"));
    }

    void plusesAmidDataStayData()
    {
        Linea l;
        l.inLinea();
        // No silence before them: data for the logger, not an escape.
        QCOMPARE(l.invia("Q", 1200), QByteArray("DIGA04,"));
        QCOMPARE(l.invia("+++", 10), QByteArray());
        QCOMPARE(l.attendi(3000), QByteArray());
        QVERIFY(l.modem.online());
        // Silence before, but a byte within the guard time after them.
        l.invia("+++", 1500);
        QCOMPARE(l.invia("Q", 100), QByteArray("DIGA04,"));
        QCOMPARE(l.attendi(3000), QByteArray());
        QVERIFY(l.modem.online());
    }

    void noGuardEscapesAtOnce()
    {
        HayesModem::Options o = Linea::opzioniProva();
        o.guardMs = 0;
        Linea l(o);
        l.inLinea();
        QCOMPARE(l.invia("+++ATH\r"), QByteArray("\r\nOK\r\n\r\nOK\r\n"));
        QVERIFY(!l.modem.callUp());
    }

    void resetHangsUp()
    {
        Linea l;
        l.inLinea();
        l.modem.reset();
        QVERIFY(!l.modem.online());
        QCOMPARE(l.invia("AT\r"), QByteArray("AT\r\r\nOK\r\n")); // echo back on
    }
};

QTEST_GUILESS_MAIN(TestSimModem)
#include "test_sim_modem.moc"
