/*
 * Serves the logger's pty over TCP on localhost, one client at a time. Each accepted connection
 * opens the pty's slave path. A socket notifier reads what the logger writes and passes it to the
 * client with IAC doubled, while client data goes through strip, which removes and records telnet
 * commands before the rest is written to the pty. negotiate sends the opening commands the options
 * ask for; with splitCommand it holds the logger's output until the cut command is finished. A
 * disconnect on either side ends in dropClient, which frees the pty and the socket.
 */
#include "TelnetFrontEnd.h"

#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr char IAC = char(255);
constexpr char SB = char(250);
constexpr char SE = char(240);
constexpr char WILL = char(251);

// Builds a byte string from small integers, each taken as one byte.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out += char(v);
    return out;
}

} // namespace

TelnetFrontEnd::TelnetFrontEnd(const Options& options, const QString& ptyPath, QObject* parent)
    : QObject(parent), m_options(options), m_ptyPath(ptyPath), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &TelnetFrontEnd::onNewConnection);
}

TelnetFrontEnd::~TelnetFrontEnd()
{
    dropClient();
}

bool TelnetFrontEnd::listen(QString* error)
{
    // Listens only on the loopback address. Port 0 lets the system choose, and port() then reports
    // the chosen one.
    if (m_server->listen(QHostAddress::LocalHost, m_options.port))
        return true;
    if (error)
        *error = m_server->errorString();
    return false;
}

quint16 TelnetFrontEnd::port() const
{
    return m_server->serverPort();
}

void TelnetFrontEnd::onNewConnection()
{
    // Drains every pending connection: while a client is being served, further ones are aborted at
    // once.
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        if (m_client) { // the logger serves one connection at a time
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // O_NOCTTY keeps the pty from becoming this process's controlling terminal, and O_NONBLOCK
        // lets reads and writes return EAGAIN instead of stalling the event loop.
        m_pty = ::open(m_ptyPath.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (m_pty < 0) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_client = socket;
        // Per-connection state is reset so a new client starts with no leftover fragment, held
        // output or recorded commands.
        m_pending.clear();
        m_held.clear();
        m_holding = false;
        m_commands.clear();
        m_ptyNotifier = new QSocketNotifier(m_pty, QSocketNotifier::Read, this);
        connect(m_ptyNotifier, &QSocketNotifier::activated, this, &TelnetFrontEnd::onPtyReadable);
        connect(m_client, &QTcpSocket::readyRead, this, &TelnetFrontEnd::onClientData);
        connect(m_client, &QTcpSocket::disconnected, this, &TelnetFrontEnd::dropClient);
        negotiate();
    }
}

void TelnetFrontEnd::negotiate()
{
    QByteArray first;
    if (m_options.askTerminalType)
        first += bytes({255, 253, 24, 255, 250, 24, 1, 255, 240});
    if (m_options.willEcho)
        first += bytes({255, 251, 1});
    if (m_options.otherOptions)
        first += bytes({255, 253, 31, 255, 251, 3});
    if (m_options.splitCommand) {
        first += bytes({255, 253});
        // The rest of the command follows in a segment of its own; what the
        // logger says meanwhile waits, as the command is not cut by data.
        m_holding = true;
        // After 50 ms the final byte of the command goes out, followed by what the logger said
        // meanwhile. If the client has gone by then, the held bytes stay until the next connection
        // clears them.
        QTimer::singleShot(50, this, [this] {
            m_holding = false;
            if (!m_client)
                return;
            m_client->write(bytes({31}) + m_held);
            m_held.clear();
        });
    }
    if (!first.isEmpty()) {
        m_client->write(first);
        // Flushed now so the first part leaves as its own segment before the timer sends the rest.
        m_client->flush();
    }
}

void TelnetFrontEnd::onClientData()
{
    const QByteArray data = strip(m_client->readAll());
    qsizetype done = 0;
    // Repeats until every byte is written: EAGAIN and EINTR just retry, and any other error drops
    // the rest of this arrival.
    while (done < data.size()) {
        const ssize_t n = ::write(m_pty, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return;
        if (n > 0)
            done += n;
    }
}

QByteArray TelnetFrontEnd::strip(const QByteArray& arrived)
{
    // The client's answers: three-byte option commands, subnegotiations up to
    // IAC SE, a doubled IAC for a data byte 255.
    m_pending += arrived;
    QByteArray data;
    qsizetype i = 0;
    // For example, the bytes A, IAC, WILL, x, B give the data AB and record the three-byte IAC
    // WILL x. An arrival ending in a lone IAC or a partial command stops the scan there, and the
    // leftover stays in m_pending for the next arrival.
    while (i < m_pending.size()) {
        if (m_pending[i] != IAC) {
            data += m_pending[i++];
            continue;
        }
        if (i + 1 >= m_pending.size())
            break;
        const char command = m_pending[i + 1];
        qsizetype length = 2;
        if (command == IAC) {
            data += IAC;
            i += 2;
            continue;
        }
        if (command == SB) {
            // A subnegotiation runs to the first IAC SE after it; until that arrives, the whole
            // subnegotiation waits in m_pending.
            const qsizetype end = m_pending.indexOf(QByteArray() + IAC + SE, i + 2);
            if (end < 0)
                break;
            length = end + 2 - i;
        } else if (uchar(command) >= uchar(WILL)) {
            length = 3;
        }
        if (i + length > m_pending.size())
            break;
        m_commands.append(m_pending.mid(i, length));
        i += length;
    }
    m_pending.remove(0, i);
    return data;
}

void TelnetFrontEnd::onPtyReadable()
{
    char buffer[4096];
    const ssize_t n = ::read(m_pty, buffer, sizeof buffer);
    if (n > 0) {
        // A data byte 255 goes doubled, so it is not taken for a command.
        QByteArray data(buffer, n);
        data.replace(QByteArray(1, IAC), QByteArray(2, IAC));
        if (m_holding)
            m_held += data;
        else
            m_client->write(data);
        return;
    }
    // EAGAIN and EINTR mean there is nothing to read yet. A read of 0 or any other error is taken
    // as the logger closing its side, and the notifier is then stopped so it stops firing.
    if (n < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    // The logger hung up: so does the network module, after what was sent.
    m_ptyNotifier->setEnabled(false);
    // disconnectFromHost sends what is still buffered before closing, and the disconnected signal
    // then runs dropClient.
    m_client->disconnectFromHost();
}

void TelnetFrontEnd::dropClient()
{
    // Can run more than once, since each member is cleared after it is freed.
    delete m_ptyNotifier;
    m_ptyNotifier = nullptr;
    if (m_pty >= 0)
        ::close(m_pty);
    m_pty = -1;
    if (m_client) {
        // Signals are cut first so the abort does not run dropClient again through disconnected.
        // The socket is deleted later because this may run inside one of its own signals.
        m_client->disconnect(this);
        m_client->abort();
        m_client->deleteLater();
        m_client = nullptr;
    }
}
