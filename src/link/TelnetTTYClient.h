#pragma once

#include "link/TcpClient.h"
#include "link/TelnetParser.h"

#include <QTcpSocket>

// The link's TCP client: one QTcpSocket with telnet option handling. Telnet
// commands are taken out of what arrives and answered; the application text
// stays in a buffer the link polls with GetData.
class TelnetTTYClient : public TcpClient
{
    Q_OBJECT
public:
    // Error number and text when SO_OOBINLINE cannot be set on the socket.
    static constexpr const char* TestoErroreOobInline = "Error setting SO_OOBINLINE socket option";

    explicit TelnetTTYClient(QObject* parent = nullptr);

    QString remoteHostIP() const { return m_socket.peerAddress().toString(); }
    void setTermType(const QString& types) { m_telnet.setTermType(types); }
    QString termType() const { return m_telnet.termType(); }

    void Connect(const QString& host, int port) override;
    void Disconnect() override;
    void Echo(bool on);
    bool SendData(const QByteArray& bytes) override;
    QByteArray GetData() override;

    qint64 bytesPending() const override { return m_telnet.dataSize(); }

signals:
    void Connected();
    void DataArrival();
    void Closed();

private:
    void onReadyRead();
    void onConnected();
    void onDisconnected();
    void onError(QAbstractSocket::SocketError error);
    void lineFailed(int number, const QString& description);
    void sendWrites();

    QTcpSocket m_socket;
    TelnetParser m_telnet;
};
