/*
 * Runs the link over real TCP to the simulator with telnet enabled and checks that whatever
 * negotiation the simulated logger opens with leaves commands and replies unchanged. Each case
 * builds a SimulatorLink with chosen telnet options, connects with connectTcp and drives Modulo1
 * through Invia_Comando and Leggi_Risposta. Afterwards it compares the telnet answers the
 * simulator recorded from the client with the expected ones and counts the TcpClient error
 * signals. A last case dumps the same simulated data over the cable and over TCP and requires
 * identical field lists.
 */
#include "Byte.h"
#include "SimulatorLink.h"

#include <QSignalSpy>
#include <QtTest>

// The link over real TCP on 127.0.0.1 to the simulator's network front end,
// through the telnet client: negotiation the logger may open with, commands
// and replies as over the cable.
class TestLinkTcpE2E : public QObject
{
    Q_OBJECT

    static QStringList dump(Modulo1& link, int fields)
    {
        // Sends the dump command "A", then reads exactly the given number of fields without
        // stopping on interruption, so a time-out shows up as "%%" entries; a failed send gives an
        // empty list, which the caller's size check catches.
        QStringList out;
        if (!link.Invia_Comando("A", ""))
            return out;
        for (int i = 0; i < fields; ++i)
            out << link.Leggi_Risposta();
        return out;
    }

private slots:
    void negotiationThenCommands_data()
    {
        // Each value of opening switches on at most one telnet behaviour in the simulator; answers
        // is the expected list of byte sequences the simulator received back from the client, in
        // order, and errors is the expected count of errorOccurred signals.
        QTest::addColumn<int>("opening"); // 0 none, 1 terminal type, 2 will echo, 3 other, 4 split
        QTest::addColumn<QList<QByteArray>>("answers");
        QTest::addColumn<int>("errors");

        QTest::newRow("no negotiation") << 0 << QList<QByteArray>() << 0;
        QTest::newRow("terminal type")
            << 1
            << QList<QByteArray>{byte({255, 252, 24}),
                                 byte({255, 250, 24, 0}) + "UNKNOWN" + byte({255, 240})}
            << 0;
        // Unasked echo draws no answer from the client but raises exactly one error, checked below
        // as ErroreEchoInatteso.
        QTest::newRow("echo unasked") << 2 << QList<QByteArray>() << 1;
        QTest::newRow("other options")
            << 3 << QList<QByteArray>{byte({255, 252, 31}), byte({255, 254, 3})} << 0;
        // The simulator sends its negotiation command split over two TCP segments; the client must
        // join them and answer exactly as for a command that arrives whole.
        QTest::newRow("command in two segments")
            << 4 << QList<QByteArray>{byte({255, 252, 31})} << 0;
    }

    void negotiationThenCommands()
    {
        QFETCH(int, opening);
        QFETCH(QList<QByteArray>, answers);
        QFETCH(int, errors);
        LoggerSimulator::Options options;
        options.telnet.enabled = true;
        // Each flag is true for only one value of opening, so 0 leaves all four off and the logger
        // opens with no negotiation.
        options.telnet.askTerminalType = opening == 1;
        options.telnet.willEcho = opening == 2;
        options.telnet.otherOptions = opening == 3;
        options.telnet.splitCommand = opening == 4;
        SimulatorLink e2e(options);
        // The spy is attached before connecting so that errors raised while the opening
        // negotiation is parsed are counted.
        QSignalSpy errorSpy(&e2e.tcp(), &TcpClient::errorOccurred);
        QString error;
        QVERIFY2(e2e.connectTcp(&error), qPrintable(error));
        Modulo1& link = e2e.link();

        QVERIFY(link.Invia_Comando("q", "CANTIERE7,"));
        QVERIFY(link.Invia_Comando("Q", ""));
        QCOMPARE(link.Leggi_Risposta(), QString("CANTIERE7"));
        QVERIFY(link.Invia_Comando("H", " 0,"));
        QCOMPARE(link.Leggi_Risposta(), QString("8"));
        QVERIFY(!link.ErroreLink());
        // Polled because the simulator may record the client's answers after the commands above
        // have already been answered; comparing whole lists also rules out extra or reordered
        // answers.
        QTRY_COMPARE(e2e.sim().telnetCommands(), answers);
        QCOMPARE(errorSpy.size(), errors);
        // Only the first argument of the first error signal is checked, as the error code.
        if (errors)
            QCOMPARE(errorSpy[0][0].toInt(), TelnetParser::ErroreEchoInatteso);
        QVERIFY(e2e.dialogs().boxes().isEmpty());
    }

    void dumpIsTheSameAsOverTheCable()
    {
        LoggerSimulator::Options options;
        options.records = 12;
        options.channels = 16;
        options.telnet.enabled = true;
        options.telnet.askTerminalType = true;
        // Two separate simulators with identical options, one reached over the pseudo-terminal and
        // one over TCP with a terminal-type request at connect time, so the only difference
        // between the dumps is the transport.
        SimulatorLink cable(options);
        SimulatorLink network(options);
        QString error;
        QVERIFY2(cable.connect(&error), qPrintable(error));
        QVERIFY2(network.connectTcp(&error), qPrintable(error));
        const QStringList overCable = dump(cable.link(), 60);
        const QStringList overTcp = dump(network.link(), 60);
        QCOMPARE(overTcp.size(), 60);
        // "%%" is what a read returns on time-out, so its absence shows that all 60 fields arrived
        // in time over TCP.
        QVERIFY(!overTcp.contains(QString("%%")));
        QCOMPARE(overTcp, overCable);
    }
};

QTEST_MAIN(TestLinkTcpE2E)
#include "test_link_tcp_e2e.moc"
