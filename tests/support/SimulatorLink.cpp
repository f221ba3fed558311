/*
 * Joins a logger simulator to the program's serial link through a symlink named COM1 in a
 * temporary folder, plus a comports.ini that lists it. The link then finds the simulator by
 * probing, or reaches it over TCP. connect runs start itself. connectTcp starts only the simulator
 * and writes no comports.ini. restart replaces the simulator but keeps the COM1 path, and only the
 * link's target changes.
 */
#include "SimulatorLink.h"

#include <QFile>
#include <QSignalSpy>

SimulatorLink::SimulatorLink(const LoggerSimulator::Options& options)
    : m_sim(options), m_names(m_folder.path())
{
    m_port = std::make_unique<HardwareSerialPort>(m_names);
    m_link = std::make_unique<Modulo1>(*m_port, m_tcp, m_clock, m_dialogs);
}

SimulatorLink::~SimulatorLink()
{
    // The link was built on *m_port, so it goes first, then the port, and the simulator last.
    m_link.reset();
    m_port.reset();
    m_sim.stop();
}

bool SimulatorLink::start(QString* error)
{
    if (!m_sim.start(error) || !linkDevice(error))
        return false;
    QFile ini(m_folder.filePath(QStringLiteral("comports.ini")));
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error)
            *error = ini.errorString();
        return false;
    }
    // The file holds one CRLF-ended line, the full path of the COM1 link. It is written only once
    // that link exists.
    ini.write(m_folder.filePath(QStringLiteral("COM1")).toLatin1() + "\r\n");
    return true;
}

bool SimulatorLink::linkDevice(QString* error)
{
    const QString device = m_folder.filePath(QStringLiteral("COM1"));
    // A link left by an earlier start is removed first, because QFile::link does not overwrite an
    // existing file.
    QFile::remove(device);
    if (QFile::link(m_sim.slavePath(), device))
        return true;
    if (error)
        *error = QStringLiteral("cannot link %1 to %2").arg(device, m_sim.slavePath());
    return false;
}

bool SimulatorLink::restart(QString* error)
{
    // The new simulator's slave path can differ from the old one, which is why the link is made
    // again.
    m_sim.stop();
    return m_sim.start(error) && linkDevice(error);
}

bool SimulatorLink::connect(QString* error)
{
    if (!start(error))
        return false;
    // Only a result of 1 counts as finding the logger; any other value fails.
    if (m_link->Cerca_Datalogger(1) != 1) {
        if (error)
            *error =
                QStringLiteral("the probe did not find the simulator on %1").arg(m_sim.slavePath());
        return false;
    }
    dropProbeTail();
    return true;
}

bool SimulatorLink::connectTcp(QString* error)
{
    if (!m_sim.start(error))
        return false;
    if (m_sim.tcpPort() == 0) {
        if (error)
            *error = QStringLiteral("the simulator has no TCP front end (options.telnet)");
        return false;
    }
    // These link fields are set directly, before Connetti_TCP, as the internet window would set
    // them.
    m_link->ModoTCP = true;
    m_link->PortaAperta = true;
    m_link->PortaTcp = m_sim.tcpPort();
    // The spy exists before the connect call, so a Connected emitted during the call is caught by
    // the isEmpty check; otherwise the code waits up to 5 s.
    QSignalSpy connected(&m_tcp, &TelnetTTYClient::Connected);
    m_link->Connetti_TCP(QStringLiteral("127.0.0.1"));
    if (connected.isEmpty() && !connected.wait(5000)) {
        if (error)
            *error = QStringLiteral("no TCP connection to the simulator: ") + m_tcp.errorString();
        return false;
    }
    return true;
}

void SimulatorLink::dropProbeTail()
{
    // The probe takes only the start of the logger's answer. On a slow line
    // the rest is still coming, and the probe's one-second tail (a pause,
    // which this clock skips) is what lets it arrive before the first
    // command: wait for the line to go quiet, then drop what came.
    for (;;) {
        // Each round waits 0.1 s of clock time for more bytes, and the loop stops after a round in
        // which the count did not grow.
        const qint64 seen = m_port->bytesPending();
        m_clock.waitForInput(m_clock.now() + 0.1, *m_port, seen);
        if (m_port->bytesPending() == seen)
            break;
    }
    m_port->discardInput();
}
