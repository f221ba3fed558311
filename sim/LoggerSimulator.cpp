/*
 * Runs one simulated logger from the event loop of its thread. Bytes from the pty go to the
 * protocol, or to the modem when there is one, and whatever they answer passes through deliver,
 * which sends it at once or queues it for slowMs. After each exchange, schedulePoll arms a
 * single-shot timer for the next deadline the protocol or modem reports, so timed answers need no
 * incoming byte. A hang-up the protocol asks for waits in maybeHangUp until queued and unsent
 * output is gone, then stops the line and emits hungUp. The mutex covers the model, protocol and
 * modem, which other threads reach; timers, queue and transport are touched only from this
 * object's thread.
 */
#include "LoggerSimulator.h"

#include <QMutexLocker>

LoggerSimulator::LoggerSimulator(const Options& options, QObject* parent)
    : QObject(parent), m_options(options), m_protocol(m_model), m_transport(this),
      m_pollTimer(this), m_delayTimer(this), m_idleTimer(this)
{
    m_model.modelCode = options.modelCode;
    m_model.eventCounterEnabled = options.eventCounter;
    m_model.muxChannels = spreadChannels(options.channels);
    m_model.clockRunning = options.clockRunning;
    m_model.fillMemory(options.records, options.channels);
    m_protocol.setFaults(options.faults);
    m_protocol.setQuietMs(options.quietMs);
    // The line speed counts 10 bits a byte, so 9600 baud gives 960 bytes a second.
    m_transport.setBytesPerSecond(options.baud / 10);
    if (options.modem)
        m_modem = std::make_unique<HayesModem>(m_protocol, options.modemOptions);

    // Single-shot and precise because schedulePoll re-arms it after every reply for the exact next
    // deadline.
    m_pollTimer.setSingleShot(true);
    m_pollTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_pollTimer, &QTimer::timeout, this, &LoggerSimulator::onPoll);
    m_delayTimer.setSingleShot(true);
    m_delayTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_delayTimer, &QTimer::timeout, this, &LoggerSimulator::releaseDelayed);
    // Left repeating: start() sets its period, and onIdleCheck decides whether the line has been
    // idle long enough.
    connect(&m_idleTimer, &QTimer::timeout, this, &LoggerSimulator::onIdleCheck);

    connect(&m_transport, &PtyTransport::received, this, &LoggerSimulator::onReceived);
    // A pending hang-up waits for the transport's output to empty, so each drain is a chance to
    // complete it.
    connect(&m_transport, &PtyTransport::drained, this, &LoggerSimulator::maybeHangUp);
    connect(&m_transport, &PtyTransport::slaveOpened, this, [this] {
        if (m_options.announceOnOpen)
            announce();
    });
    // What the program left unread is not for the next one who opens the port.
    // Closing the port drops DTR: the modem hangs up.
    connect(&m_transport, &PtyTransport::slaveClosed, this, [this] {
        m_delayed.clear();
        m_transport.discardOutput();
        QMutexLocker lock(&m_mutex);
        if (m_modem)
            m_modem->reset();
    });
    // Every millisecond timestamp here, including the deadlines handed to the protocol and modem,
    // counts from this start.
    m_clock.start();
}

LoggerSimulator::~LoggerSimulator()
{
    stop();
}

std::array<int, LoggerModel::kMultiplexers> LoggerSimulator::spreadChannels(int channels)
{
    std::array<int, LoggerModel::kMultiplexers> counts{};
    // Channels are clamped to 0..kChannels and poured into the multiplexers in order. With 16 per
    // multiplexer, 20 channels give 16, 4 and zeros for the rest; a negative count gives all
    // zeros.
    int left = qBound(0, channels, LoggerModel::kChannels);
    for (int& c : counts) {
        c = qMin(left, LoggerModel::kChannelsPerMux);
        left -= c;
    }
    return counts;
}

bool LoggerSimulator::start(QString* error)
{
    if (!m_transport.open(error))
        return false;
    // The front end is built after the pty exists, since it opens the slave path. If it cannot
    // listen, the pty is closed again so a failed start leaves nothing open.
    if (m_options.telnet.enabled) {
        m_telnet = std::make_unique<TelnetFrontEnd>(m_options.telnet, m_transport.slavePath());
        if (!m_telnet->listen(error)) {
            m_telnet.reset();
            m_transport.close();
            return false;
        }
    }
    if (m_options.announceOnStart)
        announce();
    if (m_options.announceEveryMs > 0)
        m_idleTimer.start(qMax(10, m_options.announceEveryMs / 4));
    // Idle time counts from start, not from the clock's start in the constructor.
    m_lastActivityMs = m_clock.elapsed();
    return true;
}

void LoggerSimulator::stop()
{
    m_pollTimer.stop();
    m_delayTimer.stop();
    m_idleTimer.stop();
    // Queued replies are dropped, not sent, since the line is being closed.
    m_delayed.clear();
    m_transport.close();
}

void LoggerSimulator::withModel(const std::function<void(LoggerModel&)>& fn)
{
    QMutexLocker lock(&m_mutex);
    fn(m_model);
}

void LoggerSimulator::setFaults(const LoggerProtocol::Faults& faults)
{
    QMutexLocker lock(&m_mutex);
    m_protocol.setFaults(faults);
}

bool LoggerSimulator::modemCallUp()
{
    QMutexLocker lock(&m_mutex);
    return m_modem && m_modem->callUp();
}

void LoggerSimulator::announce()
{
    QByteArray text;
    {
        QMutexLocker lock(&m_mutex);
        // Behind a modem the logger is heard only during a call.
        if (m_modem && !m_modem->online())
            return;
        text = m_protocol.announcement();
    }
    // The text is taken under the lock but sent after it is released, because deliver takes the
    // same mutex itself.
    deliver(text);
}

void LoggerSimulator::onReceived(const QByteArray& bytes)
{
    m_lastActivityMs = m_clock.elapsed();
    QByteArray reply;
    {
        QMutexLocker lock(&m_mutex);
        // With a modem the bytes go to it rather than to the protocol, and the modem's answer is
        // what gets delivered.
        reply = m_modem ? m_modem->feed(bytes, m_clock.elapsed())
                        : m_protocol.feed(bytes, m_clock.elapsed());
    }
    deliver(reply);
    // Feeding can start or move a deadline, such as the quiet time after a lone letter, so the
    // poll timer is set again.
    schedulePoll();
}

void LoggerSimulator::onPoll()
{
    QByteArray reply;
    {
        QMutexLocker lock(&m_mutex);
        reply = m_modem ? m_modem->poll(m_clock.elapsed()) : m_protocol.poll(m_clock.elapsed());
    }
    deliver(reply);
    schedulePoll();
}

void LoggerSimulator::schedulePoll()
{
    qint64 deadline;
    {
        QMutexLocker lock(&m_mutex);
        deadline = m_modem ? m_modem->nextDeadline() : m_protocol.nextDeadline();
    }
    // A negative deadline means nothing is due, so no poll runs until bytes arrive again.
    if (deadline < 0) {
        m_pollTimer.stop();
        return;
    }
    // A deadline of 1200 at elapsed 1150 fires in 50 ms; a deadline already past gives 0 and runs
    // at the next pass of the event loop.
    m_pollTimer.start(int(qMax<qint64>(0, deadline - m_clock.elapsed())));
}

void LoggerSimulator::deliver(const QByteArray& reply)
{
    bool hangup;
    {
        QMutexLocker lock(&m_mutex);
        // The hang-up flag is checked even for an empty reply, since a request may end the line
        // with nothing more to send.
        hangup = m_protocol.hangupRequested();
    }
    if (hangup)
        m_hangupPending = true;
    if (!reply.isEmpty()) {
        m_lastActivityMs = m_clock.elapsed();
        // Once anything waits in the queue, later replies queue too even with slowMs 0, so they
        // never overtake earlier ones.
        if (m_options.slowMs > 0 || !m_delayed.empty()) {
            // With slowMs 300, a reply made at 1000 ms is due at 1300 ms. Due times never
            // decrease, so the front entry is always the earliest and the timer follows it.
            m_delayed.push_back({m_clock.elapsed() + m_options.slowMs, reply});
            if (!m_delayTimer.isActive())
                m_delayTimer.start(
                    int(qMax<qint64>(0, m_delayed.front().dueMs - m_clock.elapsed())));
            return;
        }
        m_transport.send(reply);
    }
    maybeHangUp();
}

void LoggerSimulator::releaseDelayed()
{
    const qint64 now = m_clock.elapsed();
    // Every due entry goes out in order; the timer is then set for the next one still waiting.
    while (!m_delayed.empty() && m_delayed.front().dueMs <= now) {
        m_transport.send(m_delayed.front().bytes);
        m_delayed.pop_front();
    }
    if (!m_delayed.empty())
        m_delayTimer.start(int(qMax<qint64>(0, m_delayed.front().dueMs - now)));
    maybeHangUp();
}

void LoggerSimulator::maybeHangUp()
{
    m_lastActivityMs = m_clock.elapsed();
    // The wait for the program to read starts at the first call after the hang-up is asked for and
    // is measured from there.
    if (m_hangupPending && m_hangupWaitFrom < 0)
        m_hangupWaitFrom = m_clock.elapsed();
    if (!m_hangupPending || !m_delayed.empty() || m_transport.pendingOutput() > 0 ||
        !m_transport.isOpen())
        return;
    // Closing the master flushes the slave's input, so let the program read
    // the fields that came before the hang-up first (for a bounded time). The
    // kernel moves what was written to the slave's input a moment later, so an
    // empty input right after the last write does not yet mean it was read.
    const qint64 atteso = m_clock.elapsed() - m_hangupWaitFrom;
    // Polls every 5 ms and hangs up once the slave has nothing unread and 50 ms have passed, or
    // after 2000 ms in any case. At 30 ms with nothing unread it waits, at 60 ms it hangs up, and
    // at 2000 ms it hangs up even with bytes still unread.
    if ((m_transport.unreadBySlave() > 0 || atteso < 50) && atteso < 2000) {
        QTimer::singleShot(5, this, &LoggerSimulator::maybeHangUp);
        return;
    }
    m_hangupPending = false;
    // stop() closes the pty, which is the hang-up the program sees.
    stop();
    emit hungUp();
}

void LoggerSimulator::onIdleCheck()
{
    // No announcement is made while output is pending or queued, or while the protocol holds a
    // half-received request.
    if (m_transport.pendingOutput() > 0 || !m_delayed.empty())
        return;
    {
        QMutexLocker lock(&m_mutex);
        if (m_protocol.busy())
            return;
    }
    // With announceEveryMs 1000, activity at 5000 ms brings the next announcement at the first
    // check from 6000 ms on.
    if (m_clock.elapsed() - m_lastActivityMs >= m_options.announceEveryMs)
        announce();
}
