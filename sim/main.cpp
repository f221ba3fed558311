// vklogger-sim: a logger on the far side of a pseudo-terminal.

#include "LoggerSimulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

// Self-pipe: the signal handler writes to end 1, and the event loop watches end 0.
int g_signalPipe[2] = {-1, -1};

// The handler only calls write(), as little else may be done inside a signal handler; the byte's
// value is never looked at.
void onSignal(int)
{
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &c, 1);
}

// Returns the fallback when the option is absent. On text that is not a whole number it reports
// the option and clears *ok, but still returns, so every bad option is reported before the program
// gives up; ok is never set back to true here.
int parseInt(const QCommandLineParser& p, const QString& name, int fallback, bool* ok)
{
    if (!p.isSet(name))
        return fallback;
    bool good = false;
    const int v = p.value(name).toInt(&good);
    if (!good) {
        std::fprintf(stderr, "vklogger-sim: --%s wants a whole number\n", qPrintable(name));
        *ok = false;
    }
    return v;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("vklogger-sim");

    // Signals arrive on a pipe so the event loop ends cleanly.
    if (::pipe(g_signalPipe) != 0)
        return 1;
    QSocketNotifier sigNotifier(g_signalPipe[0], QSocketNotifier::Read);
    // Reads the one byte and quits the event loop, so exec returns and the simulator on the stack
    // is destroyed normally.
    QObject::connect(&sigNotifier, &QSocketNotifier::activated, &app, [] {
        char c;
        [[maybe_unused]] const ssize_t n = ::read(g_signalPipe[0], &c, 1);
        QCoreApplication::quit();
    });
    // SIGINT and SIGTERM both go to onSignal, installed only after the pipe exists so the handler
    // always has an end to write to.
    struct sigaction sa = {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGINT, &sa, nullptr);
    ::sigaction(SIGTERM, &sa, nullptr);

    QCommandLineParser p;
    p.setApplicationDescription(
        "A geotechnical datalogger simulated behind a pseudo-terminal.\n"
        "Prints \"vklogger-sim: pty <slave path>\" on stdout, then answers the logger's\n"
        "command vocabulary on that path until SIGINT or SIGTERM.\n"
        "Fault counts K number the reply fields (comma-terminated pieces, and each line\n"
        "of the block that \"[\" sends) from 1.");
    p.addHelpOption();
    p.addOptions({
        {"records", "Acquisitions in memory at start (default 0).", "N"},
        {"channels",
         "Channels in use, 16 per multiplexer, filling multiplexer 0 first (default 8).", "C"},
        {"model", "Model code: 0 = 16-bit analog model, 1 = vibrating-wire (default 1).", "CODE"},
        {"event-counter", "Event counter (rain gauge) enabled: each record carries a count."},
        {"baud",
         "Emulate this line speed, 10 bits a byte (9600 = 960 bytes/s); 0 = unlimited "
         "(default 0).",
         "BAUD"},
        {"silent-after", "Fault: stop answering after K reply fields.", "K"},
        {"garbage-field", "Fault: reply field K is replaced by garbage text.", "K"},
        {"hangup-after", "Fault: close the line after K reply fields.", "K"},
        {"slow", "Fault: every reply starts MS milliseconds late.", "MS"},
        {"announce-on-start",
         "Send the wake-up text ending in \"S2\" once at start. A pty carries no DTR, so "
         "the wake-up that DTR would cause is emulated by the announce options."},
        {"announce-on-open", "Send the wake-up text each time the slave is opened."},
        {"announce-every", "Send the wake-up text whenever the line has been idle MS ms.", "MS"},
        {"quiet-ms",
         "A lone G, C, E, H, M, J, U, b or z gets its lone-letter answer after MS ms "
         "without its parameter (default 100).",
         "MS"},
        {"frozen-clock", "Keep the logger's clock still instead of following the host's."},
        {"identifier", "The logger's identifier (default VKLOG01).", "TEXT"},
        {"modem", "Put a Hayes modem in front of the logger: AT commands (ATE0, ATI3, AT, atx0, "
                  "ATD<number>, ATH) until a dial answers CONNECT 9600, then the logger's data; "
                  "\"+++\" after a guard time returns to command mode."},
        {"dial-delay", "Modem: milliseconds from ATD to the call's result (default 2000).", "MS"},
        {"escape-guard",
         "Modem: silence in milliseconds needed before and after \"+++\" (default 1000).", "MS"},
        {"busy", "Modem: dialling this number answers BUSY (repeatable).", "NUMBER"},
        {"no-carrier", "Modem: dialling this number answers NO CARRIER (repeatable).", "NUMBER"},
        {"tcp",
         "Also serve the logger over TCP on 127.0.0.1 at PORT (0 = any free port), one "
         "connection at a time, as a logger's network module does; prints "
         "\"vklogger-sim: tcp <port>\".",
         "PORT"},
        {"telnet-terminal-type",
         "TCP: on connecting, send IAC DO TERMINAL-TYPE and the terminal-type request."},
        {"telnet-will-echo", "TCP: on connecting, send IAC WILL ECHO unasked."},
        {"telnet-other-options", "TCP: on connecting, send IAC DO 31 and IAC WILL 3."},
        {"telnet-split", "TCP: on connecting, send IAC DO 31 cut across two segments."},
    });
    // process() handles --help, and rejects unknown options, before any value is read.
    p.process(app);

    bool ok = true;
    LoggerSimulator::Options o;
    o.records = parseInt(p, "records", 0, &ok);
    o.channels = parseInt(p, "channels", 8, &ok);
    o.modelCode = parseInt(p, "model", 1, &ok);
    o.eventCounter = p.isSet("event-counter");
    o.baud = parseInt(p, "baud", 0, &ok);
    // Each fault count is -1 when its option is absent; given counts number the reply fields from
    // 1, as the description says.
    o.faults.silentAfter = parseInt(p, "silent-after", -1, &ok);
    o.faults.garbageField = parseInt(p, "garbage-field", -1, &ok);
    o.faults.hangupAfter = parseInt(p, "hangup-after", -1, &ok);
    o.slowMs = parseInt(p, "slow", 0, &ok);
    o.announceOnStart = p.isSet("announce-on-start");
    o.announceOnOpen = p.isSet("announce-on-open");
    o.announceEveryMs = parseInt(p, "announce-every", 0, &ok);
    // The quiet time defaults to the protocol's own constant when the option is absent.
    o.quietMs = parseInt(p, "quiet-ms", int(LoggerProtocol::kDefaultQuietMs), &ok);
    // The logger's clock follows the host's unless --frozen-clock is given.
    o.clockRunning = !p.isSet("frozen-clock");
    o.modem = p.isSet("modem");
    o.modemOptions.dialDelayMs = parseInt(p, "dial-delay", 2000, &ok);
    o.modemOptions.guardMs = parseInt(p, "escape-guard", 1000, &ok);
    // --busy and --no-carrier may repeat, and each number is kept as Latin-1 bytes.
    for (const QString& n : p.values("busy"))
        o.modemOptions.busyNumbers.append(n.toLatin1());
    for (const QString& n : p.values("no-carrier"))
        o.modemOptions.noCarrierNumbers.append(n.toLatin1());
    o.telnet.enabled = p.isSet("tcp");
    // The --tcp value is the port, with 0 letting the system choose; the line printed below gives
    // the actual one.
    o.telnet.port = quint16(parseInt(p, "tcp", 0, &ok));
    o.telnet.askTerminalType = p.isSet("telnet-terminal-type");
    o.telnet.willEcho = p.isSet("telnet-will-echo");
    o.telnet.otherOptions = p.isSet("telnet-other-options");
    o.telnet.splitCommand = p.isSet("telnet-split");
    // A malformed number exits with 2, while a failure to start or to create the pipe exits with
    // 1.
    if (!ok)
        return 2;

    // The simulator lives in the main thread, whose event loop drives it once start succeeds.
    LoggerSimulator sim(o);
    // The identifier is written into the model through withModel, under the model's lock, before
    // the line starts.
    if (p.isSet("identifier")) {
        const QByteArray id = p.value("identifier").toLatin1();
        sim.withModel([&id](LoggerModel& m) { m.identifier = id; });
    }
    QString error;
    if (!sim.start(&error)) {
        std::fprintf(stderr, "vklogger-sim: cannot start: %s\n", qPrintable(error));
        return 1;
    }
    // A fault hang-up is only logged; the process keeps running until a signal ends the event
    // loop.
    QObject::connect(&sim, &LoggerSimulator::hungUp, &app, [] {
        // The line is gone; stay until killed like a logger with its cable cut.
        std::fprintf(stderr, "vklogger-sim: line hung up (fault)\n");
    });

    // The slave path goes to stdout for whoever started the simulator to read, and stdout is
    // flushed because output to a pipe is buffered.
    std::printf("vklogger-sim: pty %s\n", qPrintable(sim.slavePath()));
    if (o.telnet.enabled)
        std::printf("vklogger-sim: tcp %u\n", unsigned(sim.tcpPort()));
    std::fflush(stdout);
    // Runs until SIGINT or SIGTERM quits the loop.
    return app.exec();
}
