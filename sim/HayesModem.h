#pragma once

#include "LoggerProtocol.h"

#include <QByteArray>
#include <QList>

// A Hayes modem in front of the logger, without any I/O: bytes from the
// program in (each chunk with the time it arrived, in ms), bytes to the
// program out. The caller calls poll() at nextDeadline().
//
// Command mode: lines ended by CR (LF ignored), echoed while echo is on
// (ATE1, the state after a reset). A line is taken from its first "AT" (any
// case); what comes before is line noise. Commands: E0/E1, I (I3 gives the
// identification), X, Z, H (hang up), O (back on line when a call is up),
// D<number> (the rest of the line), anything else answered OK. Results are
// verbose: CR LF text CR LF.
//
// The dial answers after dialDelayMs: "BUSY" or "NO CARRIER" for the numbers
// the options list, "ERROR" for an empty number, otherwise "CONNECT 9600"
// and data mode. A character arriving while the dial is pending abandons it
// ("NO CARRIER"), as a key press does on a real modem.
//
// Data mode: every byte goes to the logger and its replies come back. The
// escape: "+++" with guardMs of silence before it and after it returns to
// command mode ("OK"); the call stays up until ATH. With guardMs 0 the escape
// needs no silence at all (a test's clock skips the pauses the program makes
// around it).
class HayesModem
{
public:
    struct Options
    {
        qint64 dialDelayMs = 2000;
        qint64 guardMs = 1000;
        QList<QByteArray> busyNumbers;
        QList<QByteArray> noCarrierNumbers;
        int speed = 9600;
    };
    // The answer to ATI3: longer than 8 characters, as the program's probe wants.
    static const QByteArray kIdentification;

    HayesModem(LoggerProtocol& logger, const Options& options);

    QByteArray feed(const QByteArray& bytes, qint64 nowMs);
    QByteArray poll(qint64 nowMs);
    // When poll() has something to do; -1 when nothing is pending.
    qint64 nextDeadline() const;

    // True while a call is up and bytes go to the logger.
    bool online() const { return m_state == State::Online; }
    bool callUp() const { return m_callUp; }
    // The program closed its port (DTR dropped): hang up, back to the state
    // after power-on.
    void reset();

private:
    enum class State
    {
        Command,
        Dialling,
        Online
    };

    void commandByte(char b, qint64 now, QByteArray& out);
    void execute(const QByteArray& line, qint64 now, QByteArray& out);
    void finishDial(QByteArray& out);
    void completeEscape(QByteArray& out);
    static QByteArray result(const QByteArray& text);

    LoggerProtocol& m_logger;
    Options m_options;
    State m_state = State::Command;
    bool m_echo = true;
    bool m_callUp = false;
    QByteArray m_line;
    QByteArray m_number;
    qint64 m_dialDue = -1;
    // The escape: pluses counted after a guard time of silence, and when the
    // last byte of data arrived.
    int m_pluses = 0;
    qint64 m_escapeDue = -1;
    qint64 m_lastDataMs = -1;
};
