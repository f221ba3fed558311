/*
 * A plain TCP client with no telnet handling: each arrival and each disconnection raise
 * inputChanged, and the link then pulls everything readable with GetData. Socket errors, and sends
 * made while not connected, set the failed flag and error text and emit errorOccurred. Connect and
 * Disconnect both abort any current connection first, so a new connection always starts afresh.
 */
#include "link/SocketTcpClient.h"

SocketTcpClient::SocketTcpClient(QObject* parent) : TcpClient(parent)
{
    connect(&m_socket, &QTcpSocket::readyRead, this, &LinkTransport::inputChanged);
    connect(&m_socket, &QTcpSocket::errorOccurred, this, &SocketTcpClient::onError);
    connect(&m_socket, &QTcpSocket::disconnected, this, &LinkTransport::inputChanged);
}

void SocketTcpClient::Connect(const QString& host, int port)
{
    m_failed = false;
    m_error.clear();
    m_host = host;
    m_remotePort = port;
    // The connection leaves from an ephemeral local port.
    m_localPort = 0;
    // Dropping the old connection here keeps bytes from a previous host out of the new stream.
    m_socket.abort();
    m_socket.connectToHost(host, static_cast<quint16>(port));
}

void SocketTcpClient::Disconnect()
{
    m_socket.abort();
    m_localPort = 0;
}

bool SocketTcpClient::SendData(const QByteArray& bytes)
{
    if (m_socket.state() != QAbstractSocket::ConnectedState) {
        m_failed = true;
        m_error = QStringLiteral("Connessione non attiva");
        emit errorOccurred(static_cast<int>(QAbstractSocket::NetworkError), m_error);
        return false;
    }
    registraInviati(bytes);
    // A short or failed write (-1) returns false, but it does not set the failed flag or emit an
    // error.
    return m_socket.write(bytes) == bytes.size();
}

QByteArray SocketTcpClient::GetData()
{
    const QByteArray arrivati = m_socket.readAll();
    registraRicevuti(arrivati);
    return arrivati;
}

void SocketTcpClient::onError(QAbstractSocket::SocketError error)
{
    m_failed = true;
    m_error = m_socket.errorString();
    emit errorOccurred(static_cast<int>(error), m_error);
    // The link is woken as well, so it polls and can notice the failure.
    emit inputChanged();
}
