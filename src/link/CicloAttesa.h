#pragma once

#include <QEventLoop>
#include <QList>

// The event loop of one wait of the link. It ends when the waiter wakes it
// (data arrived, a deadline passed) or when the application leaves its event
// loops because it is quitting; in that case, and for every wait started
// afterwards (a quitting application's loops return at once), esegui()
// reports false, so the waiter stops instead of spinning.
class CicloAttesa : public QEventLoop
{
public:
    explicit CicloAttesa(ProcessEventsFlags flags = AllEvents) : m_flags(flags) {}

    void sveglia();
    // Runs the loop; true when woken, false when the application is quitting.
    bool esegui();

    // One turn over what is pending (posted events, deferred deletions
    // included); false when the application is quitting.
    static bool turno(ProcessEventsFlags flags = AllEvents);

    // Wakes every wait running now (its operation was cancelled): each ends
    // as woken and its waiter looks at why. The count of these wake-ups lets
    // a waiter tell one from its own.
    static void svegliaTutte();
    static quint64 sveglieGenerali() { return s_sveglieGenerali; }

private:
    ProcessEventsFlags m_flags;
    bool m_svegliato = false;

    static QList<CicloAttesa*> s_attive;
    static quint64 s_sveglieGenerali;
};
