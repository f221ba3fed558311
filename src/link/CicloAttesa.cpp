/*
 * Running waits register in s_attive while exec() runs, so svegliaTutte() can wake all of them at
 * once and count that wake-up.
 */
#include "link/CicloAttesa.h"

#include <QTimer>

void CicloAttesa::sveglia()
{
    m_svegliato = true;
    quit();
}

QList<CicloAttesa*> CicloAttesa::s_attive;
quint64 CicloAttesa::s_sveglieGenerali = 0;

bool CicloAttesa::esegui()
{
    s_attive.append(this);
    exec(m_flags);
    s_attive.removeOne(this);
    return m_svegliato;
}

void CicloAttesa::svegliaTutte()
{
    ++s_sveglieGenerali;
    for (CicloAttesa* ciclo : std::as_const(s_attive))
        ciclo->sveglia();
}

bool CicloAttesa::turno(ProcessEventsFlags flags)
{
    CicloAttesa ciclo(flags);
    // The zero timer ends the loop as woken after one turn; a loop that returns without it reports
    // false.
    QTimer::singleShot(0, &ciclo, &CicloAttesa::sveglia);
    return ciclo.esegui();
}
