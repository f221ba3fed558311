/*
 * Implements the logger's side of the byte dialogue on top of a LoggerModel. feed hands every byte
 * to handleByte, a three-state parser: startLetter looks up the field count of a letter, letters
 * with an optional parameter wait in PendingLetter until the next byte or poll decides their form,
 * and a complete request goes to execute. execute logs the request in the model, then either sends
 * a fixed-length reply or dispatches on the letter to read or change the model. Every reply byte
 * passes through emitPiece into m_out, which execute and announcement point at their output only
 * for the length of the call; emitPiece counts pieces and applies the Faults settings.
 */
#include "LoggerProtocol.h"

#include <cctype>
#include <cstdlib>

const QByteArray LoggerProtocol::kGarbage = "#?x!";
const QByteArray LoggerProtocol::kProbeReply = "VKLOGGER V2.1";
const QByteArray LoggerProtocol::kAnnouncement = "\r\nVKLOGGER READY S2";

namespace {

// How many comma-terminated fields follow each letter; -1: not a command.
int fieldCount(char c)
{
    // These counts must cover every f[i] that execute reads directly, e.g. 'i' reads f[0] to
    // f[11], so it takes 12.
    switch (c) {
    case 'V':
    case 'X':
    case 'A':
    case 'a':
    case '[':
    case ']':
    case 'Q':
    case 'I':
    case 'F':
    case 'K':
    case 'W':
    case 'O':
    case '<':
    case '^':
    case 'N':
    case 'T':
        return 0;
    case 'D':
    case 'M':
    case 'b':
    case 'G':
    case 'Y':
    case 'C':
    case 'E':
    case 'e':
    case 'H':
    case 'q':
    case 'R':
    case 'o':
    case 'U':
    case 'u':
    case '>':
    case 'z':
    case 'p':
    case 't':
    case 'L':
    case 'J':
        return 1;
    case 'h':
    case 'f':
        return 2;
    case 'c':
        return 3;
    case 'j':
        return 4;
    case 'd':
    case 'x':
    case 'g':
    case 'y':
        return 5;
    case 'r':
        return 6;
    case 'k':
        return 10;
    case 'i':
        return 12;
    default:
        return -1;
    }
}

// Letters that are also sent without their parameter.
bool optionalParameter(char c)
{
    // These letters first wait in PendingLetter, before their field count is considered.
    switch (c) {
    case 'J':
    case 'U':
    case 'b':
    case 'z':
    case 'G':
    case 'C':
    case 'E':
    case 'H':
    case 'M':
        return true;
    default:
        return false;
    }
}

// Numeric value as the program reads it: leading blanks, then the longest
// leading decimal number; no number gives 0.
double numericValue(const QByteArray& text)
{
    QByteArray t = text;
    int i = 0;
    while (i < t.size() && t[i] == ' ')
        ++i;
    const QByteArray rest = t.mid(i);
    // strtod stops at the first byte that cannot continue a number: "  12abc" gives 12, an empty
    // text 0.
    return std::strtod(rest.constData(), nullptr);
}

int intValue(const QByteArray& text)
{
    // The fraction is dropped toward zero, so "3.9" gives 3.
    return int(numericValue(text));
}

QByteArray pad(int value, int width)
{
    // The sign counts toward the width: pad(-5, 3) is "-05", pad(7, 3) is "007"; longer numbers
    // are not cut.
    if (value < 0)
        return "-" + QByteArray::number(-value).rightJustified(width - 1, '0');
    return QByteArray::number(value).rightJustified(width, '0');
}

QByteArray fieldAt(const QList<QByteArray>& f, int i)
{
    // A missing field reads as empty, which numericValue turns into 0.
    return i < f.size() ? f[i] : QByteArray();
}

} // namespace

LoggerProtocol::LoggerProtocol(LoggerModel& model) : m_model(model) {}

void LoggerProtocol::setFaults(const Faults& f)
{
    // Restarting the count makes fault positions count from 1 again after this call.
    m_faults = f;
    m_fieldsSent = 0;
    m_hangup = false;
}

QByteArray LoggerProtocol::feed(const QByteArray& bytes, qint64 nowMs)
{
    QByteArray out;
    for (char b : bytes)
        handleByte(b, nowMs, out);
    return out;
}

QByteArray LoggerProtocol::poll(qint64 nowMs)
{
    QByteArray out;
    // A lone letter is answered once quietMs has passed since it; a request stuck in Fields is
    // dropped silently after staleMs.
    if (m_state == State::PendingLetter && nowMs - m_letterMs >= m_quietMs)
        finishAlone(out);
    else if (m_state == State::Fields && nowMs - m_lastByteMs > m_staleMs)
        m_state = State::Idle;
    return out;
}

qint64 LoggerProtocol::nextDeadline() const
{
    switch (m_state) {
    case State::PendingLetter:
        return m_letterMs + m_quietMs;
    case State::Fields:
        // One past the limit, because requests are dropped only when the gap is strictly greater
        // than staleMs.
        return m_lastByteMs + m_staleMs + 1;
    default:
        return -1;
    }
}

QByteArray LoggerProtocol::announcement()
{
    QByteArray out;
    // emitPiece writes through m_out, so it must point at a buffer first.
    m_out = &out;
    emitPiece(kAnnouncement, false, false);
    m_out = nullptr;
    return out;
}

bool LoggerProtocol::startsParameter(char letter, char b) const
{
    if (b == ',')
        return true;
    // For H and J a parameter may begin with its number itself, e.g. "H3,".
    if (letter == 'H' || letter == 'J')
        return b == ' ' || b == '-' || b == '+' || std::isdigit(static_cast<unsigned char>(b));
    return false;
}

void LoggerProtocol::handleByte(char b, qint64 now, QByteArray& out)
{
    if (m_state == State::PendingLetter) {
        // The byte that opens the parameter is handled below as a field byte; a ',' right after
        // "G" ends an empty first field, so "G," executes with one empty field.
        if (now - m_letterMs < m_quietMs && startsParameter(m_letter, b)) {
            m_state = State::Fields;
            m_lastByteMs = now;
        } else {
            // The byte is not used up here: with the state now Idle it falls through to
            // startLetter and may begin the next request.
            finishAlone(out);
        }
    } else if (m_state == State::Fields && now - m_lastByteMs > m_staleMs) {
        // That byte then falls through to startLetter, so a new letter after a cut request still
        // starts its own request.
        m_state = State::Idle; // the rest of that request never came
    }

    if (m_state == State::Fields) {
        m_lastByteMs = now;
        // Only commas separate; every other byte, blanks and line ends included, becomes part of
        // the field text.
        if (b != ',') {
            m_current += b;
            return;
        }
        m_fields.append(m_current);
        m_current.clear();
        // The last expected comma completes the request, so no field beyond the count is ever
        // collected.
        if (m_fields.size() >= m_expected) {
            m_state = State::Idle;
            execute(m_letter, m_fields, false, out);
        }
        return;
    }
    startLetter(b, now, out);
}

void LoggerProtocol::startLetter(char letter, qint64 now, QByteArray& out)
{
    const int count = fieldCount(letter);
    // Bytes that are not command letters are dropped without any state change.
    if (count < 0)
        return;
    m_letter = letter;
    m_expected = count;
    m_fields.clear();
    m_current.clear();
    // Checked before the zero-count case, so G, C, E, H, M, J, U, b and z wait even though they
    // take one field.
    if (optionalParameter(letter)) {
        m_state = State::PendingLetter;
        m_letterMs = now;
    } else if (count == 0) {
        // Answered at once; the state stays Idle and no timing is kept.
        execute(letter, {}, false, out);
    } else {
        m_state = State::Fields;
        m_lastByteMs = now;
    }
}

void LoggerProtocol::finishAlone(QByteArray& out)
{
    m_state = State::Idle;
    // alone = true makes execute take the lone form of the letter.
    execute(m_letter, {}, true, out);
}

void LoggerProtocol::field(const QByteArray& text)
{
    // Counted for the faults and ended by a comma.
    emitPiece(text, true, true);
}

void LoggerProtocol::raw(const QByteArray& bytes)
{
    // Not counted and without comma, so it never shifts fault positions.
    emitPiece(bytes, false, false);
}

void LoggerProtocol::fixed(const QByteArray& text)
{
    // Counted once as a whole, without comma; a fixed reply or block line is one piece.
    emitPiece(text, true, false);
}

void LoggerProtocol::emitPiece(const QByteArray& text, bool counted, bool comma)
{
    // After a hang-up nothing is written until setFaults() clears it.
    if (m_hangup)
        return;
    // Checked before writing, so hangupAfter 0 suppresses even the first piece.
    if (m_faults.hangupAfter >= 0 && m_fieldsSent >= m_faults.hangupAfter) {
        m_hangup = true;
        return;
    }
    // Silence starts before counting, so m_fieldsSent stays at silentAfter and no hang-up follows
    // from it.
    if (m_faults.silentAfter >= 0 && m_fieldsSent >= m_faults.silentAfter)
        return;
    if (counted) {
        ++m_fieldsSent;
        *m_out += (m_fieldsSent == m_faults.garbageField) ? kGarbage : text;
    } else {
        *m_out += text;
    }
    if (comma)
        *m_out += ',';
    // The hang-up is set just after the Kth piece goes out: hangupAfter 3 sends three pieces, then
    // nothing.
    if (m_faults.hangupAfter >= 0 && m_fieldsSent >= m_faults.hangupAfter)
        m_hangup = true;
}

void LoggerProtocol::replyStamp(const LoggerModel::Stamp& s, bool withSecond)
{
    field(pad(s.day, 2));
    field(pad(s.month, 2));
    // This reply keeps the full four-digit year; the fixed-length form in replyFixed sends year
    // minus 2000.
    field(pad(s.year, 4));
    field(pad(s.hour, 2));
    field(pad(s.minute, 2));
    if (withSecond)
        field(pad(s.second, 2));
}

void LoggerProtocol::execute(char letter, const QList<QByteArray>& f, bool alone, QByteArray& out)
{
    m_out = &out;
    LoggerModel& m = m_model;

    // Logged as "h1,8," for fields "1" and "8"; a lone letter is logged as the letter alone.
    QByteArray request(1, letter);
    for (const QByteArray& x : f)
        request += x + ',';
    m.requests.append(request);

    // Any other request restarts the two-step lone-H sequence.
    if (!(letter == 'H' && alone))
        m_fixedHStep = 0;

    const auto channelOf = [&](int i) {
        // Out-of-range channels map to -1; a non-numeric text reads as channel 0.
        const int ch = intValue(fieldAt(f, i));
        return (ch >= 0 && ch < LoggerModel::kChannels) ? ch : -1;
    };

    // J, U, b and z alone are handled in the switch below; only these five have a fixed-length
    // lone reply.
    if (alone &&
        (letter == 'G' || letter == 'C' || letter == 'E' || letter == 'H' || letter == 'M')) {
        replyFixed(letter);
        m_out = nullptr;
        return;
    }

    switch (letter) {
    case 'V':
        field(kProbeReply);
        break;
    case 'D':
        field(QByteArray::number(m.modelCode));
        break;
    case 'd':
        break; // sent by the program on exit; nothing to answer
    case 'J':
        if (alone) {
            ++m.onSiteTests;
        } else if (int ch = channelOf(0); ch >= 0) {
            field(m.alarms[ch].activation);
            field(m.alarms[ch].upper);
            field(m.alarms[ch].lower);
        } else {
            field("0");
            field("0");
            field("0");
        }
        break;
    case 'j':
        if (int ch = channelOf(0); ch >= 0)
            m.alarms[ch] = LoggerModel::AlarmSettings{f[1], f[2], f[3]};
        break;
    case 'X':
        for (const QByteArray& line : m.personalSms)
            field(line);
        break;
    case 'x':
        for (int i = 0; i < 5; ++i)
            m.personalSms[i] = fieldAt(f, i);
        break;
    case 'A':
        replyDump(m.data, m.eventCounterEnabled);
        break;
    case 'a':
        replyDump(m.temperatures, false);
        break;
    case 'M':
        field(QByteArray::number(m.memoryCapacity));
        field(QByteArray::number(m.availableAcquisitions()));
        break;
    case 'b':
        m.eraseMemory();
        break;
    case '[':
        replyBlock();
        break;
    case ']':
        // A "]" without a preceding "[" leaves delivered unchanged but still answers OK; qMin caps
        // it at the records that remain.
        if (m_blockEnd >= 0)
            m.delivered = qMin(m_blockEnd, int(m.data.size()));
        m_blockEnd = -1;
        field("OK");
        break;
    case 'Q':
        field(m.identifier);
        break;
    case 'q':
        m.identifier = fieldAt(f, 0);
        break;
    case 'G':
        replyStamp(m.clockNow(), false);
        break;
    case 'g':
        // The year comes as an offset from 1900, so "125" stores 2025; seconds are always set to
        // 0.
        m.setClock(LoggerModel::Stamp{intValue(f[0]), intValue(f[1]), intValue(f[2]) + 1900,
                                      intValue(f[3]), intValue(f[4]), 0});
        break;
    case 'Y':
        replyStamp(m.startDate, true);
        break;
    case 'y':
        m.startDate = LoggerModel::Stamp{intValue(f[0]), intValue(f[1]), intValue(f[2]) + 1900,
                                         intValue(f[3]), intValue(f[4]), 0};
        break;
    case 'C':
        field(pad(m.intervalHours, 3));
        field(pad(m.intervalMinutes, 3));
        field(pad(m.intervalSecs, 3));
        break;
    case 'c':
        m.intervalHours = intValue(f[0]);
        m.intervalMinutes = intValue(f[1]);
        m.intervalSecs = intValue(f[2]);
        break;
    case 'E':
        field(pad(m.preheatMs, 5));
        break;
    case 'e':
        m.preheatMs = intValue(f[0]);
        break;
    case 'H': {
        const int mux = intValue(f[0]);
        // A multiplexer outside 0..3 is reported as having 0 channels.
        field(QByteArray::number(mux >= 0 && mux < LoggerModel::kMultiplexers ? m.muxChannels[mux]
                                                                              : 0));
        break;
    }
    case 'h': {
        const int mux = intValue(f[0]);
        // Writes to a multiplexer outside 0..3 are ignored.
        if (mux >= 0 && mux < LoggerModel::kMultiplexers)
            m.muxChannels[mux] = intValue(f[1]);
        break;
    }
    case 'R':
        if (int ch = channelOf(0); ch >= 0) {
            const LoggerModel::SensorProperties& s = m.sensors[ch];
            for (const QByteArray& v :
                 {s.name, s.zeroVolt, s.fullScaleVolt, s.zeroPhysical, s.fullScalePhysical})
                field(v);
        } else {
            for (int i = 0; i < 5; ++i)
                field("0");
        }
        break;
    case 'r':
        if (int ch = channelOf(0); ch >= 0)
            m.sensors[ch] = LoggerModel::SensorProperties{f[1], f[2], f[3], f[4], f[5]};
        break;
    case 'I':
        for (const QByteArray& n : m.smsNumbers)
            field(n);
        field(m.smsCount);
        field(m.smsSwitch);
        break;
    case 'i':
        for (int i = 0; i < 10; ++i)
            m.smsNumbers[i] = f[i];
        m.smsCount = f[10];
        // Only the switch texts are trimmed; numbers and count are kept as received.
        m.smsSwitch = f[11].trimmed();
        break;
    case 'F':
        field(m.phoneNumber);
        field(m.phoneSwitch);
        break;
    case 'f':
        m.phoneNumber = f[0];
        m.phoneSwitch = f[1].trimmed();
        break;
    case 'K':
        for (const QByteArray& g : m.gprs)
            field(g);
        break;
    case 'k':
        for (int i = 0; i < 10; ++i)
            m.gprs[i] = f[i];
        break;
    case 'W':
        field(QByteArray::number(m.supply5V, 'f', 2));
        field(QByteArray::number(m.internal3V, 'f', 2));
        field(QByteArray::number(m.battery, 'f', 2));
        break;
    case 'O':
        field(m.acquisitionEnabled ? "1" : "0");
        break;
    case 'o':
        m.acquisitionEnabled = intValue(f[0]) != 0;
        break;
    case 'U':
        field(m.eventCounterEnabled ? "1" : "0");
        break;
    case 'u':
        m.eventCounterEnabled = intValue(f[0]) != 0;
        break;
    case '<':
        field(m.pulseValue);
        break;
    case '>':
        m.pulseValue = f[0];
        break;
    case 'z':
        m.factoryReset();
        // A reset also forgets a block sent by "[" but not yet confirmed.
        m_blockEnd = -1;
        break;
    case 'p':
    case 't':
        // 't' reports temperatures, 'p' readings, for the multiplexer in the field.
        replyLive(intValue(f[0]), letter == 't');
        break;
    case '^':
        // A stand-alone acquisition: one more record at the logger's clock.
        m.acquire(m.clockNow());
        break;
    case 'L':
        // The event count of the last record, or "0" with empty memory.
        field(m.data.isEmpty() ? QByteArray("0") : m.data.last().eventCount);
        break;
    case 'N':
    case 'T':
        replyFixed(letter);
        break;
    default:
        break;
    }
    m_out = nullptr;
}

void LoggerProtocol::replyFixed(char letter)
{
    const LoggerModel& m = m_model;
    // Every value three characters wide, so value k starts at 4k - 3.
    const auto stamp = [](const LoggerModel::Stamp& s) {
        // Five values of three characters plus four commas: 19 characters.
        return pad(s.day, 3) + ',' + pad(s.month, 3) + ',' + pad(s.year - 2000, 3) + ',' +
               pad(s.hour, 3) + ',' + pad(s.minute, 3);
    };
    switch (letter) {
    case 'G':
        fixed(stamp(m.clockNow())); // 19
        break;
    case 'N':
        fixed(stamp(m.nextAcquisition) + ','); // 20
        break;
    case 'C':
        fixed(pad(m.intervalHours, 3) + ',' + pad(m.intervalMinutes, 3) + ',' +
              pad(m.intervalSecs, 3) + ','); // 12
        break;
    case 'E':
        fixed(pad(m.preheatMs, 5)); // 5
        break;
    case 'H': {
        // Only multiplexer 0 is reported in this form.
        const int n = m.muxChannels[0];
        if (m_fixedHStep == 0) {
            fixed(pad(n, 3)); // 3
            // With n = 0 the sequence stays at step 0, so every lone H gives the three-character
            // count.
            m_fixedHStep = n != 0 ? 1 : 0;
        } else {
            // Example: n = 2 gives "002,000,001," which is 12 characters, 4n + 4.
            QByteArray t = pad(n, 3) + ',';
            for (int p = 0; p < n; ++p)
                t += pad(p, 3) + ',';
            fixed(t); // 4n + 4
            m_fixedHStep = 0;
        }
        break;
    }
    case 'M':
        // Two five-digit values and two commas: 12 characters.
        fixed(pad(m.memoryCapacity, 5) + ',' + pad(m.availableAcquisitions(), 5) + ','); // 12
        break;
    case 'T':
        fixed("000");
        break;
    default:
        break;
    }
}

void LoggerProtocol::replyDump(const QVector<LoggerModel::Record>& memory, bool withEvents)
{
    // The width comes from memoryChannels, not the records: short records are padded with "0"
    // fields, longer ones cut.
    const int channels = m_model.memoryChannels;
    // Header: number of records, then readings per record.
    field(QByteArray::number(memory.size()));
    field(QByteArray::number(channels));
    for (const LoggerModel::Record& rec : memory) {
        replyStamp(rec.time, true);
        for (int c = 0; c < channels; ++c)
            field(c < rec.values.size() ? rec.values[c] : QByteArray("0"));
        if (withEvents)
            field(rec.eventCount.isEmpty() ? QByteArray("0") : rec.eventCount);
    }
    // The closing byte is not counted, so fault positions depend only on the fields before it.
    raw(QByteArray(1, kEndOfDump));
}

void LoggerProtocol::replyLive(int mux, bool temperatures)
{
    LoggerModel& m = m_model;
    // An invalid multiplexer gets no reply and does not advance liveSamples.
    if (mux < 0 || mux >= LoggerModel::kMultiplexers)
        return;
    // Each live request takes the next sample number, so successive measurements differ.
    const int sample = m.liveSamples++;
    // Clamped to 0..16 so the channel number stays inside this multiplexer.
    const int n = qBound(0, m.muxChannels[mux], LoggerModel::kChannelsPerMux);
    for (int p = 0; p < n; ++p) {
        const int ch = mux * LoggerModel::kChannelsPerMux + p;
        field(QByteArray::number(p));
        if (temperatures) {
            field(LoggerModel::syntheticTemperature(sample, ch));
        } else if (m.modelCode == 0) {
            field(LoggerModel::syntheticReading(0, sample, ch));
        } else {
            // The live reading comes zero-padded to seven characters.
            const double hz = LoggerModel::syntheticReading(m.modelCode, sample, ch).toDouble();
            // Example: "951.1" becomes "951.10", then "0951.10".
            field(QByteArray::number(hz, 'f', 2).rightJustified(7, '0'));
        }
    }
}

void LoggerProtocol::replyBlock()
{
    LoggerModel& m = m_model;
    field("***inizio***");
    // Each line carries at most the channel count of multiplexer 0, and never more than the record
    // holds.
    const int n = qBound(0, m.muxChannels[0], LoggerModel::kChannelsPerMux);
    // Each line is one piece for the faults, so a hang-up can cut the block
    // between two lines.
    for (int r = qMax(0, m.delivered); r < m.data.size(); ++r) {
        const LoggerModel::Record& rec = m.data[r];
        const LoggerModel::Stamp& s = rec.time;
        QByteArray line = pad(s.day, 2) + '/' + pad(s.month, 2) + '/' + pad(s.year, 4) + ' ' +
                          pad(s.hour, 2) + ':' + pad(s.minute, 2) + ':' + pad(s.second, 2) + ',';
        for (int c = 0; c < n && c < rec.values.size(); ++c)
            line += rec.values[c] + ',';
        fixed(line + "\r\n");
    }
    // Remembers the size at the time of "[", so "]" confirms only what was sent, even if
    // acquisitions arrive in between.
    m_blockEnd = int(m.data.size());
    field("***fine***");
}
