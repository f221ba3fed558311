/*
 * Received bytes build up in a buffer that GetData empties. SendData records each send while
 * connected, and a send exactly equal to the first rule's request schedules its reply on the
 * virtual clock.
 */
#include "FakeTcpClient.h"

#include "VirtualClock.h"

FakeTcpClient::FakeTcpClient(VirtualClock& clock, QObject* parent)
    : TcpClient(parent), m_clock(clock)
{
}

void FakeTcpClient::feed(const QByteArray& bytes)
{
    m_received += bytes;
    emit inputChanged();
}

void FakeTcpClient::feedIn(double delay, const QByteArray& bytes)
{
    // Unlike the serial fake, delayed bytes arrive even if the client has disconnected meanwhile.
    m_clock.scheduleIn(delay, [this, bytes] { feed(bytes); });
}

void FakeTcpClient::replyTo(const QByteArray& request, const QByteArray& reply, double delay)
{
    m_rules.append(Rule{request, reply, delay});
}

void FakeTcpClient::failNextConnect(const QString& error)
{
    m_nextConnectError = error;
}

void FakeTcpClient::injectError(const QString& error)
{
    m_failed = true;
    m_error = error;
    m_connected = false;
    // errorOccurred is emitted before inputChanged.
    emit errorOccurred(1, error);
    emit inputChanged();
}

void FakeTcpClient::Connect(const QString& host, int port)
{
    m_connectHost = host;
    m_connectPort = port;
    if (!m_nextConnectError.isEmpty()) {
        m_failed = true;
        m_error = m_nextConnectError;
        m_nextConnectError.clear();
        // A failed connect leaves the connected flag as it was.
        return;
    }
    m_failed = false;
    m_connected = true;
}

bool FakeTcpClient::SendData(const QByteArray& bytes)
{
    if (!m_connected)
        return false;
    registraInviati(bytes);
    m_sends.append(Send{m_clock.now(), bytes});
    // The match is on a whole send, not a suffix; a send that differs leaves the rule queued.
    if (!m_rules.isEmpty() && m_rules.constFirst().request == bytes) {
        const Rule rule = m_rules.takeFirst();
        feedIn(rule.delay, rule.reply);
    }
    return true;
}

QByteArray FakeTcpClient::GetData()
{
    QByteArray bytes;
    // The swap hands over every received byte and leaves the buffer empty.
    bytes.swap(m_received);
    registraRicevuti(bytes);
    return bytes;
}
