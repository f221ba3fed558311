/*
 * Puts TelnetParser between a QTcpSocket and the link. Each arrival is fed to the parser. The
 * parser's answers are written back at once, its errors are emitted, and DataArrival and
 * inputChanged fire when application text is waiting. GetData drains that text. Every failure goes
 * through lineFailed, which records it and wakes the link. Connect and Disconnect reset the
 * parser's negotiation state so that none of it carries over between connections.
 */
#include "link/TelnetTTYClient.h"

#include <cerrno>
#include <sys/socket.h>

TelnetTTYClient::TelnetTTYClient(QObject* parent) : TcpClient(parent)
{
    connect(&m_socket, &QTcpSocket::readyRead, this, &TelnetTTYClient::onReadyRead);
    connect(&m_socket, &QTcpSocket::connected, this, &TelnetTTYClient::onConnected);
    connect(&m_socket, &QTcpSocket::disconnected, this, &TelnetTTYClient::onDisconnected);
    connect(&m_socket, &QTcpSocket::errorOccurred, this, &TelnetTTYClient::onError);
}

void TelnetTTYClient::Connect(const QString& host, int port)
{
    m_failed = false;
    m_error.clear();
    m_remoteHost = host;
    m_remotePort = port;
    // The connection leaves from any free local port.
    m_localPort = 0;
    m_socket.abort();
    m_telnet.connectionClosed();
    m_socket.connectToHost(host, static_cast<quint16>(port));
}

void TelnetTTYClient::Disconnect()
{
    m_socket.abort();
    m_localPort = 0;
    m_telnet.connectionClosed();
}

void TelnetTTYClient::Echo(bool on)
{
    m_telnet.echo(on);
    // Written at once if no echo request is pending; otherwise it waits for the host's answer,
    // which a later arrival brings.
    sendWrites();
}

bool TelnetTTYClient::SendData(const QByteArray& bytes)
{
    if (m_socket.state() != QAbstractSocket::ConnectedState) {
        lineFailed(static_cast<int>(QAbstractSocket::NetworkError),
                   QStringLiteral("Connessione non attiva"));
        return false;
    }
    registraInviati(bytes);
    // A short write is treated as a line failure, with the socket's own error.
    if (m_socket.write(bytes) != bytes.size()) {
        lineFailed(static_cast<int>(m_socket.error()), m_socket.errorString());
        return false;
    }
    return true;
}

QByteArray TelnetTTYClient::GetData()
{
    return m_telnet.takeData();
}

void TelnetTTYClient::onConnected()
{
    // Urgent data arrives inline with the rest of the stream.
    const int uno = 1;
    // The option is set on the native descriptor once connected. errno is read before abort,
    // because later calls may overwrite it.
    if (::setsockopt(int(m_socket.socketDescriptor()), SOL_SOCKET, SO_OOBINLINE, &uno,
                     sizeof uno) != 0) {
        const int numero = errno;
        m_socket.abort();
        lineFailed(numero, QString::fromLatin1(TestoErroreOobInline));
        return;
    }
    // The local port is known only after connecting.
    m_localPort = m_socket.localPort();
    emit Connected();
}

void TelnetTTYClient::onReadyRead()
{
    // The monitor sees the bytes as they came off the wire, telnet commands included.
    const QByteArray arrivati = m_socket.readAll();
    registraRicevuti(arrivati);
    m_telnet.feed(arrivati);
    // Replies go out before errors are reported and text is announced. An arrival made only of
    // commands announces nothing.
    sendWrites();
    for (const TelnetParser::Errore& e : m_telnet.takeErrors())
        emit errorOccurred(e.numero, e.descrizione);
    if (m_telnet.hasData()) {
        emit DataArrival();
        emit inputChanged();
    }
}

void TelnetTTYClient::sendWrites()
{
    for (const QByteArray& w : m_telnet.takeWrites()) {
        registraInviati(w);
        m_socket.write(w);
    }
}

void TelnetTTYClient::onDisconnected()
{
    // A half-received command or an echo request in flight is meaningless on a new connection.
    m_telnet.connectionClosed();
    emit Closed();
    emit inputChanged();
}

void TelnetTTYClient::onError(QAbstractSocket::SocketError error)
{
    lineFailed(static_cast<int>(error), m_socket.errorString());
}

void TelnetTTYClient::lineFailed(int number, const QString& description)
{
    m_failed = true;
    m_error = description;
    emit errorOccurred(number, description);
    emit inputChanged();
}
