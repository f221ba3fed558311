/*
 * Bytes a test supplies go into a pending buffer, either at once through feed or later through a
 * virtual clock callback from feedIn, and input() hands them out. Every successful write is
 * recorded with the clock's time and checked against a queue of reply rules, and a matching rule
 * schedules its reply. open() can fail from a one-shot scripted error, from a port already open,
 * or from a cable pulled by injectError until plugBack.
 */
#include "FakeSerialPort.h"

#include "VirtualClock.h"

FakeSerialPort::FakeSerialPort(VirtualClock& clock, QObject* parent)
    : SerialPort(parent), m_clock(clock)
{
}

void FakeSerialPort::feed(const QByteArray& bytes)
{
    m_pending += bytes;
    emit inputChanged();
}

void FakeSerialPort::feedIn(double delay, const QByteArray& bytes)
{
    // The callback captures this, so the port must outlive scheduled events; bytes due while the
    // port is closed are dropped.
    m_clock.scheduleIn(delay, [this, bytes] {
        if (m_open)
            feed(bytes);
    });
}

void FakeSerialPort::replyTo(const QByteArray& trigger, const QByteArray& reply, double delay)
{
    m_rules.append(Rule{trigger, reply, delay});
}

void FakeSerialPort::failNextOpen(const QString& error)
{
    m_nextOpenError = error;
}

void FakeSerialPort::injectError(const QString& error)
{
    // The port is marked unplugged as well as closed, so open() keeps failing until plugBack().
    m_failed = true;
    m_unplugged = true;
    m_error = error;
    m_open = false;
    emit inputChanged();
}

QByteArray FakeSerialPort::written() const
{
    QByteArray all;
    for (const Write& w : m_writes)
        all += w.bytes;
    return all;
}

bool FakeSerialPort::setSettings(const QString& settings)
{
    m_settings = settings;
    return true;
}

bool FakeSerialPort::open()
{
    // The scripted error is checked first, wins even over an already open port, and is consumed by
    // this call.
    if (!m_nextOpenError.isEmpty()) {
        m_error = m_nextOpenError;
        m_nextOpenError.clear();
        return false;
    }
    if (m_open) {
        m_error = QStringLiteral("Porta già aperta");
        return false;
    }
    if (m_unplugged) {
        m_error = QStringLiteral("No such file or directory");
        return false;
    }
    ++m_opens;
    m_open = true;
    // A successful open clears the failure left by injectError.
    m_failed = false;
    m_error.clear();
    return true;
}

QByteArray FakeSerialPort::input()
{
    // An input length of 0 takes everything pending; otherwise at most that many bytes, e.g. a
    // length of 4 with 10 pending returns 4 and leaves 6.
    const qsizetype n =
        m_inputLen > 0 ? qMin<qsizetype>(m_inputLen, m_pending.size()) : m_pending.size();
    const QByteArray bytes = m_pending.left(n);
    m_pending.remove(0, n);
    registraRicevuti(bytes);
    return bytes;
}

bool FakeSerialPort::output(const QByteArray& bytes)
{
    // A write to a closed port is neither recorded nor matched against rules.
    if (!m_open) {
        m_error = QStringLiteral("Porta non aperta");
        return false;
    }
    registraInviati(bytes);
    m_writes.append(Write{m_clock.now(), bytes});
    m_sinceTrigger += bytes;
    // Only the first rule is tried, and written bytes accumulate across writes, so a trigger "AB"
    // fires after writes "xA" then "B"; clearing the buffer makes the next rule need fresh bytes.
    if (!m_rules.isEmpty() && m_sinceTrigger.endsWith(m_rules.constFirst().trigger)) {
        const Rule rule = m_rules.takeFirst();
        m_sinceTrigger.clear();
        feedIn(rule.delay, rule.reply);
    }
    return true;
}

void FakeSerialPort::discardInput()
{
    registraRicevuti(m_pending);
    m_pending.clear();
}
