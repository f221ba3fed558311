/*
 * Strips telnet commands out of the received byte stream and answers them. feed appends each
 * arrival to m_pending and scans it for IAC. Text between commands goes to m_data. handle decodes
 * one command and returns how many bytes it used, or 0 when the command is cut off. Answers go to
 * m_writes. Echo requests wait in m_queue, and pump releases them one at a time, only while
 * m_echoState shows no request unanswered. A WILL or WONT ECHO from the host resets that state,
 * and the next feed that ends with no command left pumps the next request.
 */
#include "link/TelnetParser.h"

#include <utility>

namespace {

QByteArray sequenza(unsigned char a, unsigned char b, unsigned char c)
{
    const char bytes[] = {char(a), char(b), char(c)};
    return QByteArray(bytes, 3);
}

} // namespace

void TelnetParser::feed(const QByteArray& bytes)
{
    m_pending += bytes;
    qsizetype start = 0;
    for (;;) {
        const qsizetype p = m_pending.indexOf(char(IAC), start);
        if (p < 0) {
            // The text after the last command becomes data, and nothing stays pending.
            m_data += QByteArrayView(m_pending).sliced(start);
            m_pending.clear();
            pump();
            return;
        }
        // Example: "ab" IAC WILL ECHO "cd" gives p = 2 and used = 3. "ab" is then copied, start
        // becomes 5, and the next pass copies "cd".
        const qsizetype used = handle(p);
        if (used == 0) {
            // The command is cut: it and the text before it wait for the rest.
            m_pending.remove(0, start);
            return;
        }
        m_data += QByteArrayView(m_pending).sliced(start, p - start);
        if (used == 2 && uchar(m_pending[p + 1]) == IAC)
            m_data += char(IAC); // a doubled IAC is one data byte 255
        start = p + used;
    }
}

qsizetype TelnetParser::handle(qsizetype p)
{
    const qsizetype n = m_pending.size();
    if (n - p < 2)
        return 0;
    const uchar comando = uchar(m_pending[p + 1]);
    if (comando == SB)
        return subnegotiation(p);
    // This also covers a plain data byte after IAC. Any byte below 251 other than SB is taken as a
    // two-byte command.
    if (comando < WILL) // NOP, GA, a stray SE...: nothing to answer
        return 2;
    if (comando == IAC)
        return 2;
    if (n - p < 3)
        return 0;
    const uchar opzione = uchar(m_pending[p + 2]);
    switch (comando) {
    case WILL:
    case WONT:
        // Every option except ECHO is refused with DONT.
        if (opzione != ECHO) {
            reply(DONT, opzione);
            break;
        }
        // A WILL answering a pending DONT, or a WONT answering a pending DO, counts as a refusal.
        // The accepting answers raise no error. Any answer clears the state so that the next
        // queued request can go out.
        if (comando == WILL && m_echoState == 2)
            m_errors.append({ErroreDontEchoRifiutato, QStringLiteral("DONT ECHO refused by host")});
        else if (comando == WONT && m_echoState == 1)
            m_errors.append({ErroreDoEchoRifiutato, QStringLiteral("DO ECHO refused by host")});
        else if (m_echoState == 0)
            m_errors.append({ErroreEchoInatteso, comando == WILL
                                                     ? QStringLiteral("Unexpected WILL ECHO")
                                                     : QStringLiteral("Unexpected WONT ECHO")});
        m_echoState = 0;
        break;
    case DO:
        // Terminal type is offered only when a list was set. Each DO restarts the list from its
        // first entry.
        if (opzione == TERMINAL_TYPE && !m_types.isEmpty()) {
            reply(WILL, TERMINAL_TYPE);
            m_typeIndex = -1;
        } else {
            reply(WONT, opzione);
        }
        break;
    default: // DONT
        reply(WONT, opzione);
        break;
    }
    return 3;
}

qsizetype TelnetParser::subnegotiation(qsizetype p)
{
    // IAC SB option ... IAC SE; inside it a doubled IAC is part of the text.
    const qsizetype n = m_pending.size();
    // The scan starts after IAC SB option. Example: IAC SB 24 1 IAC SE at p = 0 finds SE at i = 4
    // and returns 6. Without a closing IAC SE the result is 0, so the whole block waits.
    for (qsizetype i = p + 3; i + 1 < n; ++i) {
        if (uchar(m_pending[i]) != IAC)
            continue;
        if (uchar(m_pending[i + 1]) == SE) {
            if (uchar(m_pending[p + 2]) == TERMINAL_TYPE && uchar(m_pending[p + 3]) == SEND)
                sendTerminalType();
            return i + 2 - p;
        }
        ++i; // IAC IAC or another command byte: skip the pair
    }
    return 0;
}

void TelnetParser::sendTerminalType()
{
    QString nome = QStringLiteral("UNKNOWN");
    if (!m_types.isEmpty()) {
        // The index cycles through the list. With "A|B", successive SENDs give A, B, B, A: past
        // the end, the last type is repeated and the index goes back to -1.
        ++m_typeIndex;
        if (m_typeIndex > m_types.size() - 1) {
            nome = m_types.last();
            m_typeIndex = -1;
        } else {
            nome = m_types.at(m_typeIndex);
        }
        m_lastType = nome;
    }
    // The answer is IAC SB 24 IS name IAC SE, built from five pieces that are queued in order.
    m_writes.append(sequenza(IAC, SB, TERMINAL_TYPE));
    m_writes.append(QByteArray(1, char(IS)));
    m_writes.append(nome.toLatin1());
    m_writes.append(QByteArray(1, char(IAC)));
    m_writes.append(QByteArray(1, char(SE)));
}

void TelnetParser::echo(bool on)
{
    m_queue.append(sequenza(IAC, on ? DO : DONT, ECHO));
    pump();
}

void TelnetParser::pump()
{
    // Only one echo request is ever outstanding. Later ones stay queued until the host answers.
    if (m_echoState != 0 || m_queue.isEmpty())
        return;
    const QByteArray voce = m_queue.takeFirst();
    m_writes.append(voce);
    if (voce.startsWith(sequenza(IAC, DO, ECHO)))
        m_echoState = 1;
    else if (voce.startsWith(sequenza(IAC, DONT, ECHO)))
        m_echoState = 2;
}

void TelnetParser::reply(unsigned char verb, unsigned char option)
{
    m_writes.append(sequenza(IAC, verb, option));
}

QByteArray TelnetParser::takeData()
{
    // Returning the buffer and leaving an empty one in its place is done in a single step.
    return std::exchange(m_data, QByteArray());
}

QList<QByteArray> TelnetParser::takeWrites()
{
    return std::exchange(m_writes, QList<QByteArray>());
}

QList<TelnetParser::Errore> TelnetParser::takeErrors()
{
    return std::exchange(m_errors, QList<Errore>());
}

void TelnetParser::setTermType(const QString& types)
{
    // Splitting on "|" keeps empty entries, so "A||B" gives three types.
    m_types = types.isEmpty() ? QStringList() : types.split(QLatin1Char('|'));
    m_typeIndex = -1;
}

QString TelnetParser::termType() const
{
    if (!m_lastType.isEmpty())
        return m_lastType;
    return m_types.join(QLatin1Char('|'));
}

void TelnetParser::connectionClosed()
{
    // The type list and its position, unread text, untaken writes and errors are all kept.
    m_lastType.clear();
    m_pending.clear();
    m_queue.clear();
    m_echoState = 0;
}
