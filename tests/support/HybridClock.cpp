#include "HybridClock.h"

#include "link/LinkTransport.h"

#include <QCoreApplication>

#include <algorithm>

void HybridClock::pause(double seconds)
{
    m_skipped += seconds;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void HybridClock::waitForInput(double deadline, LinkTransport& transport, qint64 seen)
{
    if (m_silence <= 0.0 || deadline - now() <= m_silence) {
        RealClock::waitForInput(deadline, transport, seen);
        return;
    }
    const double start = RealClock::now();
    RealClock::waitForInput(now() + m_silence, transport, seen);
    // Woken by nothing but the timer: the line stayed silent.
    if (transport.bytesPending() <= seen && RealClock::now() - start >= m_silence)
        m_skipped += std::max(0.0, deadline - now());
}
