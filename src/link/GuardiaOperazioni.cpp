/*
 * Counts nested operations in m_profondita: the first entry locks the controls and clears any
 * cancel, the last exit runs the end action, unlocks and posts the put-off actions; entry during a
 * wait is refused.
 */
#include "link/GuardiaOperazioni.h"

#include "common/Dialogs.h"
#include "link/CicloAttesa.h"

#include <QMetaObject>
#include <QObject>

GuardiaOperazioni::GuardiaOperazioni(Dialogs& dialogs) : m_dialogs(dialogs) {}

void GuardiaOperazioni::impostaBlocco(Blocco blocco)
{
    m_blocco = std::move(blocco);
    // A lock set while an operation already runs takes effect at once.
    if (m_blocco && inCorso())
        m_blocco(true);
}

void GuardiaOperazioni::annulla()
{
    // A cancel with nothing running leaves no flag behind.
    if (!inCorso())
        return;
    m_annullata = true;
    CicloAttesa::svegliaTutte();
}

QString GuardiaOperazioni::motivoInterruzione() const
{
    if (m_chiusura)
        return QStringLiteral("Programma in chiusura");
    if (m_annullata)
        return QStringLiteral("Annullato dall'utente");
    return QString();
}

QString GuardiaOperazioni::testoChiusuraRifiutata()
{
    return QStringLiteral("Operazione in corso con il datalogger: attendere che termini.");
}

void GuardiaOperazioni::quandoLibera(QObject* contesto, std::function<void()> azione)
{
    if (!inCorso()) {
        azione();
        return;
    }
    // One action per context: a second request replaces the first, so two ticks during an
    // operation run once.
    for (Rinviata& r : m_rinviate) {
        if (r.contesto == contesto) {
            r.azione = std::move(azione);
            return;
        }
    }
    m_rinviate.append({contesto, std::move(azione)});
}

bool GuardiaOperazioni::chiusuraConsentita()
{
    if (!inCorso())
        return true;
    rifiutaChiusura();
    return false;
}

void GuardiaOperazioni::rifiutaChiusura()
{
    m_dialogs.beep();
    m_dialogs.notice(QString(), testoChiusuraRifiutata());
}

bool GuardiaOperazioni::entra()
{
    // Nesting is allowed only while the running operation is not inside a wait.
    if (m_profondita > 0 && m_attese > 0) {
        m_dialogs.beep();
        return false;
    }
    if (m_profondita++ == 0) {
        m_annullata = false;
        if (m_blocco)
            m_blocco(true);
    }
    return true;
}

void GuardiaOperazioni::esci()
{
    // m_fine runs only on the outermost exit and before the depth drops, so inCorso() is still
    // true inside it.
    if (m_profondita == 1 && m_fine)
        m_fine();
    if (--m_profondita > 0)
        return;
    m_annullata = false;
    if (m_blocco)
        m_blocco(false);
    // Put-off actions run from the event loop, after the code that held the
    // operation has gone on, each a top-level operation of its own.
    const QList<Rinviata> rinviate = std::exchange(m_rinviate, {});
    for (const Rinviata& r : rinviate)
        if (r.contesto)
            QMetaObject::invokeMethod(r.contesto, r.azione, Qt::QueuedConnection);
}

GuardiaOperazioni::Operazione::Operazione(GuardiaOperazioni& guardia)
    : m_guardia(guardia), m_ammessa(guardia.entra())
{
}

GuardiaOperazioni::Operazione::~Operazione()
{
    if (m_ammessa)
        m_guardia.esci();
}
