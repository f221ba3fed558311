/*
 * Base of the channel property windows. It holds the link, the dialogs and the main form's MUX
 * boxes, turns a box's text into a row count, and ties the window's life to the operation guard.
 * The main window is hidden while this one is open and shown again on close.
 */
#include "config/FinestraCanali.h"

#include "common/TextForms.h"
#include "link/Modulo1.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

FinestraCanali::FinestraCanali(const CaselleMux& mux, QWidget* finestraPrincipale, Modulo1& link,
                               Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window), m_link(link), m_dialogs(dialogs), m_mux(mux),
      m_finestraPrincipale(finestraPrincipale)
{
}

int FinestraCanali::canaliDaTesto(const QString& testo)
{
    const double n = std::floor(TextForms::value(testo));
    // E.g. "8.7" gives 8, "-3" gives 0, and anything at or above Righe gives Righe.
    return n <= 0 ? 0 : n >= Righe ? Righe : int(n);
}

int FinestraCanali::canali(int m) const
{
    return m_mux[m] ? canaliDaTesto(m_mux[m]->text()) : 0;
}

void FinestraCanali::apri()
{
    const GuardiaOperazioni::Operazione operazione(m_link.guardia());
    if (!operazione)
        return;
    if (m_finestraPrincipale)
        m_finestraPrincipale->hide();
    show();
    setEnabled(true);
}

void FinestraCanali::nomina(QLineEdit* casella, const QString& nome)
{
    casella->setAccessibleName(nome);
}

void FinestraCanali::abilitaPulsanti(bool abilitati)
{
    for (QPushButton* p : m_pulsanti)
        p->setEnabled(abilitati);
}

void FinestraCanali::closeEvent(QCloseEvent* evento)
{
    // The operation waiting for the logger would go on with a window gone,
    // and the main window shown again would start another meanwhile.
    if (!m_link.guardia().chiusuraConsentita()) {
        evento->ignore();
        return;
    }
    evento->accept();
    m_chiusa = true;
    // Disabled at once so no button starts an operation before deleteLater destroys the window
    // after this event.
    setEnabled(false);
    if (m_finestraPrincipale)
        m_finestraPrincipale->show();
    deleteLater();
}
