#pragma once

#include "link/LinkTransport.h"

#include <QByteArray>
#include <QString>

// The TCP client the link talks through in TCP mode: the properties and
// methods the link uses (remote host and port, local port, connect,
// disconnect, send, fetch what has arrived).
class TcpClient : public LinkTransport
{
    Q_OBJECT
public:
    using LinkTransport::LinkTransport;

    // The connection's addresses: plain properties the link sets before
    // Connect; a client updates the local port once connected.
    void setRemoteHost(const QString& host) { m_remoteHost = host; }
    QString remoteHost() const { return m_remoteHost; }
    void setRemotePort(int port) { m_remotePort = port; }
    int remotePort() const { return m_remotePort; }
    void setLocalPort(int port) { m_localPort = port; }
    int localPort() const { return m_localPort; }

    virtual void Connect(const QString& host, int port) = 0;
    virtual void Disconnect() = 0;
    // Sends the bytes as they are; false on failure (the client reports it).
    virtual bool SendData(const QByteArray& bytes) = 0;
    // Returns the application text received so far and empties it.
    virtual QByteArray GetData() = 0;

    // Whether the connection failed, and the last error's text.
    bool failed() const { return m_failed; }
    QString errorString() const { return m_error; }

    QString nomeTrasporto() const override { return QStringLiteral("TCP"); }

signals:
    void errorOccurred(int number, const QString& description);

protected:
    QString m_remoteHost;
    int m_remotePort = 0;
    int m_localPort = 0;
    bool m_failed = false;
    QString m_error;
};
