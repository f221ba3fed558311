/*
 * Keeps virtual time as a list of scheduled callbacks fired in time order. pause and waitForInput
 * alternate between firing the next due callback and running one turn of the event loop. They stop
 * early on a general wake-up, and waitForInput also stops on new input.
 */
#include "VirtualClock.h"

#include "link/CicloAttesa.h"
#include "link/LinkTransport.h"

#include <algorithm>

void VirtualClock::scheduleAt(double at, std::function<void()> fn)
{
    m_events.append(Event{at, m_order++, std::move(fn)});
}

bool VirtualClock::fireNext(double limit)
{
    auto next =
        std::min_element(m_events.begin(), m_events.end(), [](const Event& a, const Event& b) {
            // Ties go to insertion order, so two events at the same time fire in the order they
            // were scheduled.
            return a.at < b.at || (a.at == b.at && a.order < b.order);
        });
    if (next == m_events.end() || next->at > limit)
        return false;
    // The event is copied and erased before it runs, so its callback can schedule more events
    // safely.
    const Event event = *next;
    m_events.erase(next);
    // Time never goes back when an event was scheduled before the current time.
    m_now = std::max(m_now, event.at);
    event.fn();
    return true;
}

void VirtualClock::advanceTo(double to)
{
    while (fireNext(to)) {
    }
    m_now = std::max(m_now, to);
}

bool VirtualClock::pause(double seconds)
{
    m_pauses.append(seconds);
    // At time 1000, pause(8) ends at 1008.000001.
    const double end = m_now + seconds + Overrun;
    const quint64 sveglie = CicloAttesa::sveglieGenerali();
    const auto svegliata = [sveglie] { return CicloAttesa::sveglieGenerali() != sveglie; };
    bool vivo = CicloAttesa::turno(QEventLoop::ExcludeUserInputEvents);
    while (vivo && !svegliata() && fireNext(end))
        vivo = CicloAttesa::turno(QEventLoop::ExcludeUserInputEvents);
    // Time jumps to the end only if the pause ran its full length; if woken, it stays at the last
    // fired event.
    if (vivo && !svegliata())
        m_now = std::max(m_now, end);
    return vivo;
}

bool VirtualClock::waitForInput(double deadline, LinkTransport& transport, qint64 seen)
{
    ++m_waits;
    bool changed = false;
    const QMetaObject::Connection watch =
        QObject::connect(&transport, &LinkTransport::inputChanged, [&changed] { changed = true; });
    const quint64 sveglie = CicloAttesa::sveglieGenerali();
    const auto finita = [&] {
        return changed || transport.bytesPending() > seen ||
               CicloAttesa::sveglieGenerali() != sveglie;
    };
    bool vivo = CicloAttesa::turno();
    while (vivo && !finita() && fireNext(deadline))
        vivo = CicloAttesa::turno();
    QObject::disconnect(watch);
    // A wait with no input moves time on by at least Tick, so a caller looping past its deadline
    // still advances: at time 1000 with deadline 999, time becomes 1000.001.
    if (vivo && !finita())
        m_now = std::max(deadline, m_now + Tick);
    return vivo;
}
