/*
 * Runs TelnetTTYClient against a QTcpServer on the loopback address and plays the host by writing
 * raw bytes on the server's socket. Each test connects through connectTo and reads the client's
 * answers with readFrom while the event loop turns. The tests check the data the client keeps for
 * GetData, the traffic log, urgent data, and how the client reports a host that closes or a
 * connection that is refused.
 */
#include "Byte.h"
#include "link/RegistroTraffico.h"
#include "link/TelnetTTYClient.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <sys/socket.h>

// The telnet client over a real socket on 127.0.0.1: connection, replies on
// the wire, urgent data inline, the host closing, refused connections.
class TestTelnetTTYClient : public QObject
{
    Q_OBJECT

    // Connects the client to a listening server; returns the server's end.
    static QTcpSocket* connectTo(QTcpServer& server, TelnetTTYClient& client)
    {
        // The spy is set before Connect so that an early Connected is not missed; the check below
        // waits only if it has not fired yet.
        QSignalSpy connected(&client, &TelnetTTYClient::Connected);
        client.Connect("127.0.0.1", server.serverPort());
        // Returning nullptr on any 5-second timeout makes the caller's QVERIFY fail instead of
        // hanging.
        if (!server.waitForNewConnection(5000))
            return nullptr;
        if (connected.isEmpty() && !connected.wait(5000))
            return nullptr;
        return server.nextPendingConnection();
    }

    static QByteArray readFrom(QTcpSocket* host, qsizetype size)
    {
        // The event loop keeps running, so the client goes on answering.
        QByteArray got = host->readAll();
        // Stops once size bytes are in, or after 5 seconds with nothing new, and returns what
        // arrived so the compare shows it.
        while (got.size() < size) {
            QSignalSpy ready(host, &QTcpSocket::readyRead);
            if (!ready.wait(5000))
                break;
            got += host->readAll();
        }
        return got;
    }

private slots:
    void negotiatesAndDeliversText()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        TelnetTTYClient client;
        RegistroTraffico monitor;
        monitor.aggiungiOsservatore();
        client.impostaRegistro(&monitor);
        QTcpSocket* host = connectTo(server, client);
        QVERIFY(host);
        QVERIFY(client.localPort() > 0);
        QCOMPARE(client.remoteHostIP(), QString("127.0.0.1"));

        QSignalSpy arrivals(&client, &TelnetTTYClient::DataArrival);
        // The host asks about option 24, then ends with a lone IAC cut before its second byte.
        host->write(byte({255, 253, 24}) + "VK4" + byte({255}));
        host->flush();
        // No terminal types are set, so the client refuses with WONT.
        QCOMPARE(readFrom(host, 3), byte({255, 252, 24}));
        // This IAC completes the pair into one byte 255, so pending is VK4, 255 and "2,": 3 + 1 +
        // 2 = 6 bytes.
        host->write(byte({255}) + "2,");
        QTRY_COMPARE(client.bytesPending(), 6);
        QVERIFY(!arrivals.isEmpty());
        QCOMPARE(client.GetData(), QByteArray("VK4") + char(255) + "2,");
        // GetData empties the buffer.
        QCOMPARE(client.GetData(), QByteArray());

        QVERIFY(client.SendData("A"));
        QCOMPARE(readFrom(host, 1), QByteArray("A"));
        QVERIFY(!client.failed());

        // The monitor sees the wire as it is: telnet commands and answers too.
        QByteArray received, sent;
        for (const RegistroTraffico::Voce& v : monitor.voci()) {
            QCOMPARE(v.trasporto, QString("TCP"));
            (v.direzione == RegistroTraffico::Direzione::Ricevuti ? received : sent) += v.dati;
        }
        // The log keeps both IACs of the doubled pair and the client's refusal, which GetData does
        // not show.
        QCOMPARE(received, byte({255, 253, 24}) + "VK4" + byte({255, 255}) + "2,");
        QCOMPARE(sent, byte({255, 252, 24}) + "A");
    }

    void urgentDataArrivesInline()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        TelnetTTYClient client;
        QTcpSocket* host = connectTo(server, client);
        QVERIFY(host);
        host->write("ab");
        host->flush();
        QTRY_COMPARE(client.bytesPending(), 2);
        // Sends U as TCP urgent data straight on the host's descriptor, only after ab has arrived,
        // so the order is fixed.
        QCOMPARE(::send(int(host->socketDescriptor()), "U", 1, MSG_OOB), ssize_t(1));
        host->write("cd");
        host->flush();
        QTRY_COMPARE(client.bytesPending(), 5);
        // The urgent byte is read inline, between the normal bytes.
        QCOMPARE(client.GetData(), QByteArray("abUcd"));
    }

    void hostClosingIsReported()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        TelnetTTYClient client;
        client.setTermType("VT100");
        QTcpSocket* host = connectTo(server, client);
        QVERIFY(host);
        // DO 24, then a send request, then text.
        host->write(byte({255, 253, 24, 255, 250, 24, 1, 255, 240}) + "ok,");
        QTRY_COMPARE(client.bytesPending(), 3);
        QCOMPARE(client.termType(), QString("VT100"));
        // The client accepts with WILL and answers the request with its one type.
        QCOMPARE(readFrom(host, 13),
                 byte({255, 251, 24, 255, 250, 24, 0}) + "VT100" + byte({255, 240}));

        QSignalSpy closed(&client, &TelnetTTYClient::Closed);
        host->close();
        QVERIFY(closed.wait(5000));
        // A host close sets failed().
        QVERIFY(client.failed());
        // What arrived before the close is still there.
        QCOMPARE(client.GetData(), QByteArray("ok,"));
        QCOMPARE(client.termType(), QString("VT100")); // the list, none sent now
        // Sending on a closed connection fails.
        QVERIFY(!client.SendData("A"));
    }

    void refusedConnectionIsAnError()
    {
        quint16 port;
        {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            port = probe.serverPort();
        }
        TelnetTTYClient client;
        QSignalSpy errors(&client, &TcpClient::errorOccurred);
        client.Connect("127.0.0.1", port);
        QVERIFY(errors.wait(5000));
        // errorOccurred carries the socket error code and a message, which errorString() repeats.
        QCOMPARE(errors[0][0].toInt(), int(QAbstractSocket::ConnectionRefusedError));
        QVERIFY(!errors[0][1].toString().isEmpty());
        QVERIFY(client.failed());
        QCOMPARE(client.errorString(), errors[0][1].toString());
        QVERIFY(!client.SendData("A"));
    }
};

QTEST_GUILESS_MAIN(TestTelnetTTYClient)
#include "test_telnetttyclient.moc"
