/*
 * Simulates a Hayes modem placed in front of a LoggerProtocol, with no I/O of its own. feed()
 * takes bytes with their arrival time and returns what the modem sends back, poll() runs timed
 * events, and nextDeadline() tells the caller when poll() is next due. The state (Command,
 * Dialling or Online) routes each byte: command bytes build a line that execute() runs on CR, a D
 * command schedules finishDial(), and Online bytes go to the logger while "+++" is counted. Dial
 * answers and escapes that complete in silence appear only through poll(), so the caller must poll
 * by nextDeadline().
 */
#include "HayesModem.h"

const QByteArray HayesModem::kIdentification = "VK-SIM HAYES MODEM 9600 GSM";

HayesModem::HayesModem(LoggerProtocol& logger, const Options& options)
    : m_logger(logger), m_options(options)
{
}

QByteArray HayesModem::result(const QByteArray& text)
{
    // Verbose framing: "OK" becomes CR LF "OK" CR LF.
    return "\r\n" + text + "\r\n";
}

void HayesModem::reset()
{
    m_state = State::Command;
    m_echo = true;
    m_callUp = false;
    m_line.clear();
    // -1 marks "nothing pending", which nextDeadline() passes on.
    m_dialDue = -1;
    m_pluses = 0;
    m_escapeDue = -1;
}

qint64 HayesModem::nextDeadline() const
{
    switch (m_state) {
    case State::Dialling:
        return m_dialDue;
    case State::Online: {
        // Online: the earlier of the logger's deadline and the escape's, where -1 means none. For
        // example, logger 5000 and escape 4200 give 4200.
        const qint64 logger = m_logger.nextDeadline();
        if (m_escapeDue < 0)
            return logger;
        return logger < 0 ? m_escapeDue : qMin(logger, m_escapeDue);
    }
    case State::Command:
        break;
    }
    return -1;
}

QByteArray HayesModem::poll(qint64 nowMs)
{
    QByteArray out;
    // The dial is handled first, so a call that connects here has its logger polled in the same
    // call. A completed escape leaves Online, so the logger is then skipped.
    if (m_state == State::Dialling && nowMs >= m_dialDue)
        finishDial(out);
    if (m_state == State::Online && m_escapeDue >= 0 && nowMs >= m_escapeDue)
        completeEscape(out);
    if (m_state == State::Online)
        out += m_logger.poll(nowMs);
    return out;
}

QByteArray HayesModem::feed(const QByteArray& bytes, qint64 nowMs)
{
    QByteArray out;
    for (char b : bytes) {
        // A pending escape is settled before the byte is handled. Once the guard time has passed,
        // the escape completes and this byte is read as a command byte.
        if (m_state == State::Online && m_escapeDue >= 0) {
            // Silence after "+++" up to its guard time completes the escape;
            // a byte sooner shows the pluses were data.
            if (nowMs >= m_escapeDue)
                completeEscape(out);
            else
                m_pluses = 0, m_escapeDue = -1;
        }
        if (m_state != State::Online) {
            commandByte(b, nowMs, out);
            continue;
        }
        // Only the first plus needs the guard. Later pluses count at any spacing, so "+++" sent
        // quickly after a pause still counts.
        const bool afterGuard = m_lastDataMs < 0 || nowMs - m_lastDataMs >= m_options.guardMs;
        if (b == '+' && (m_pluses > 0 || afterGuard)) {
            // The third plus starts the trailing guard. Pluses still reach the logger below, like
            // any other data byte.
            if (++m_pluses == 3)
                m_escapeDue = nowMs + m_options.guardMs;
        } else {
            m_pluses = 0;
        }
        m_lastDataMs = nowMs;
        // Each byte goes to the logger on its own, stamped with the chunk's time.
        out += m_logger.feed(QByteArray(1, b), nowMs);
    }
    return out;
}

void HayesModem::completeEscape(QByteArray& out)
{
    m_state = State::Command;
    m_pluses = 0;
    m_escapeDue = -1;
    // Command mode starts on an empty line, so no leftover from an earlier command survives.
    m_line.clear();
    out += result("OK");
}

void HayesModem::commandByte(char b, qint64 now, QByteArray& out)
{
    if (m_state == State::Dialling) {
        // Any character abandons the dial; it starts no command line.
        m_state = State::Command;
        m_dialDue = -1;
        out += result("NO CARRIER");
        return;
    }
    // Echo comes before the LF check, so LF is echoed too but never stored.
    if (m_echo)
        out += b;
    if (b == '\n')
        return;
    if (b != '\r') {
        m_line += b;
        return;
    }
    // The line is cleared before execute(), so a D command or O leaves no partial line behind.
    const QByteArray line = m_line;
    m_line.clear();
    execute(line, now, out);
}

void HayesModem::execute(const QByteArray& line, qint64 now, QByteArray& out)
{
    // toUpper keeps the length of ASCII text, so the index also fits the original line. "xxAt"
    // gives 2.
    const qsizetype at = line.toUpper().indexOf("AT");
    if (at < 0)
        return; // line noise: no answer
    const QByteArray commands = line.mid(at + 2);
    qsizetype i = 0;
    while (i < commands.size()) {
        // Letters match in either case, and spaces between commands are skipped.
        const char c = char(QChar::toUpper(uint(uchar(commands[i++]))));
        if (c == ' ')
            continue;
        if (c == 'D') {
            // The rest of the line is the number, with a leading T or P dropped: "ATDT123" dials
            // "123".
            QByteArray number = commands.mid(i).trimmed();
            if (!number.isEmpty() &&
                (number[0] == 'T' || number[0] == 'P' || number[0] == 't' || number[0] == 'p'))
                number.remove(0, 1);
            if (number.isEmpty()) {
                out += result("ERROR");
                return;
            }
            m_number = number;
            m_state = State::Dialling;
            // No result yet: poll() answers once dialDelayMs has passed.
            m_dialDue = now + m_options.dialDelayMs;
            return;
        }
        // The command's number, if any.
        int value = 0;
        // Digits right after the letter form its value, and none gives 0. So "E" alone turns echo
        // off, and "I3" gives 3.
        while (i < commands.size() && commands[i] >= '0' && commands[i] <= '9')
            value = value * 10 + (commands[i++] - '0');
        switch (c) {
        case 'E':
            m_echo = value != 0;
            break;
        case 'I':
            if (value == 3)
                out += result(kIdentification);
            break;
        case 'Z':
            m_echo = true;
            m_callUp = false;
            break;
        case 'H':
            m_callUp = false;
            break;
        case 'O':
            // Without a call, O answers NO CARRIER, and the rest of the line is not run.
            if (!m_callUp) {
                out += result("NO CARRIER");
                return;
            }
            m_state = State::Online;
            m_lastDataMs = now;
            out += result("CONNECT " + QByteArray::number(m_options.speed));
            // CONNECT replaces the OK, and nothing after O on the line is run.
            return;
        default:
            break;
        }
    }
    // One OK answers the whole line, whatever commands it held.
    out += result("OK");
}

void HayesModem::finishDial(QByteArray& out)
{
    m_dialDue = -1;
    m_state = State::Command;
    // Busy is checked first, so a number in both lists gets BUSY.
    if (m_options.busyNumbers.contains(m_number)) {
        out += result("BUSY");
    } else if (m_options.noCarrierNumbers.contains(m_number)) {
        out += result("NO CARRIER");
    } else {
        m_callUp = true;
        m_state = State::Online;
        // -1 makes the first plus after connecting count as coming after the guard time.
        m_lastDataMs = -1;
        m_pluses = 0;
        out += result("CONNECT " + QByteArray::number(m_options.speed));
    }
}
