/*
 * Runs a LoggerSimulator in a thread of its own and lets another thread steer it. The simulator is
 * built here, then moved to the thread. Calls that touch its timers, pty or front end run in that
 * thread through blocking queued invocations, while model and fault changes call straight in,
 * since those lock the simulator's mutex. Blocking invocations wait for the simulator's thread, so
 * these methods must not be called from it.
 */
#include "SimulatorThread.h"

#include <QMetaObject>

SimulatorThread::SimulatorThread(const LoggerSimulator::Options& options) : m_options(options)
{
    m_thread.setObjectName("vklogger-sim");
}

SimulatorThread::~SimulatorThread()
{
    stop();
}

bool SimulatorThread::start(QString* error)
{
    if (m_sim)
        return true;
    // The thread must be running its event loop before the blocking invocation below, or that call
    // would never return.
    m_thread.start();
    m_sim = new LoggerSimulator(m_options);
    m_sim->moveToThread(&m_thread);
    bool ok = false;
    QString why;
    // The notifiers and timers must be created in the thread that runs them.
    QMetaObject::invokeMethod(
        m_sim, [this, &ok, &why] { ok = m_sim->start(&why); }, Qt::BlockingQueuedConnection);
    if (!ok) {
        if (error)
            *error = why;
        // A failed start still tears down the simulator and the thread.
        stop();
        return false;
    }
    // Kept here so slavePath() and tcpPort() read no state across threads.
    m_slavePath = m_sim->slavePath();
    m_tcpPort = m_sim->tcpPort();
    return true;
}

void SimulatorThread::stop()
{
    if (m_sim) {
        LoggerSimulator* sim = m_sim;
        // Cleared first so the other methods see no simulator while it is being deleted.
        m_sim = nullptr;
        // Deleted in its own thread, where its timers and notifiers live; the call returns only
        // once the deletion is done.
        QMetaObject::invokeMethod(
            sim, [sim] { delete sim; }, Qt::BlockingQueuedConnection);
    }
    if (m_thread.isRunning()) {
        m_thread.quit();
        m_thread.wait();
    }
}

bool SimulatorThread::isRunning() const
{
    if (!m_sim)
        return false;
    bool running = false;
    QMetaObject::invokeMethod(
        m_sim, [this, &running] { running = m_sim->isRunning(); }, Qt::BlockingQueuedConnection);
    return running;
}

void SimulatorThread::withModel(const std::function<void(LoggerModel&)>& fn)
{
    if (m_sim)
        m_sim->withModel(fn);
}

void SimulatorThread::setFaults(const LoggerProtocol::Faults& faults)
{
    if (m_sim)
        m_sim->setFaults(faults);
}

void SimulatorThread::announce()
{
    if (m_sim)
        QMetaObject::invokeMethod(
            m_sim, [this] { m_sim->announce(); }, Qt::BlockingQueuedConnection);
}

QList<QByteArray> SimulatorThread::telnetCommands()
{
    QList<QByteArray> commands;
    if (m_sim)
        QMetaObject::invokeMethod(
            m_sim, [this, &commands] { commands = m_sim->telnetCommands(); },
            Qt::BlockingQueuedConnection);
    return commands;
}
