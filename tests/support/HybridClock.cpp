/*
 * The clock reads real time plus time skipped: pause adds its length without waiting, and a long
 * receive wait that stays silent jumps the clock to its deadline.
 */
#include "HybridClock.h"

#include "link/CicloAttesa.h"
#include "link/LinkTransport.h"

#include <algorithm>

bool HybridClock::pause(double seconds)
{
    m_skipped += seconds;
    return CicloAttesa::turno(QEventLoop::ExcludeUserInputEvents);
}

bool HybridClock::waitForInput(double deadline, LinkTransport& transport, qint64 seen)
{
    if (m_silence <= 0.0 || deadline - now() <= m_silence)
        return RealClock::waitForInput(deadline, transport, seen);
    const double start = RealClock::now();
    if (!RealClock::waitForInput(now() + m_silence, transport, seen))
        return false;
    // Woken by nothing but the timer: the line stayed silent.
    if (transport.bytesPending() <= seen && RealClock::now() - start >= m_silence)
        m_skipped += std::max(0.0, deadline - now());
    return true;
}
