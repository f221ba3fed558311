/*
 * Drives the logger's internal parameters. "W" reads three voltages; "O" and "o" read and toggle
 * the acquisition switch; "u" and "U" toggle and read the rain-gauge switch; "<" and ">" read and
 * write the pulse value; "z" resets the logger and is followed by a chain of re-reads. Each
 * exchange runs under the link's guard. An event filter on the pulse box marks it edited on any
 * key press.
 */
#include "config/ParametriInterni.h"

#include "common/Dialogs.h"
#include "common/FieldColours.h"
#include "common/TextForms.h"
#include "config/CanaliMux.h"
#include "config/InterruttoriLogger.h"
#include "config/StatoCasella.h"
#include "download/StatoMemoria.h"
#include "link/Modulo1.h"
#include "startup/ui_Form1.h"

#include <QEvent>

namespace {

// Blanks (spaces) around a text removed, as the logger neither sends nor
// expects them around the pulse value.
QString senzaSpazi(const QString& testo)
{
    qsizetype inizio = 0;
    qsizetype fine = testo.size();
    while (inizio < fine && testo.at(inizio) == QLatin1Char(' '))
        ++inizio;
    // The fine > inizio bound keeps an all-blank text from crossing itself, so "   " becomes ""
    // and "  0.2 " becomes "0.2".
    while (fine > inizio && testo.at(fine - 1) == QLatin1Char(' '))
        --fine;
    return testo.mid(inizio, fine - inizio);
}

} // namespace

ParametriInterni::ParametriInterni(Ui::Form1& ui, Modulo1& link, Dialogs& dialogs,
                                   StatoMemoria& memoria, CanaliMux& canali, QObject* parent)
    : QObject(parent), m_ui(ui), m_link(link), m_dialogs(dialogs), m_memoria(memoria),
      m_canali(canali)
{
    connect(m_ui.Status, &QPushButton::clicked, this, &ParametriInterni::Status);
    connect(m_ui.ReadSt, &QPushButton::clicked, this, &ParametriInterni::ReadSt);
    connect(m_ui.mmpioggialeggi, &QPushButton::clicked, this, &ParametriInterni::mmpioggialeggi);
    connect(m_ui.mmpioggiatastoscrivi, &QPushButton::clicked, this,
            &ParametriInterni::mmpioggiatastoscrivi);
    connect(m_ui.Resetta, &QPushButton::clicked, this, &ParametriInterni::Resetta);
    // The acquisition enable and the event counter show only what the logger
    // reports.
    auto* interruttori = new InterruttoriLogger(this);
    interruttori->aggiungi(m_ui.data_logging, [this] { data_logging_MouseDown(); });
    interruttori->aggiungi(m_ui.PLUVIOMETRO, [this] { PLUVIOMETRO_MouseDown(); });
    // The filter is needed so that any key in the pulse box marks it edited.
    m_ui.mmpioggia->installEventFilter(this);
}

bool ParametriInterni::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui.mmpioggia && event->type() == QEvent::KeyPress)
        FieldColours::setColour(m_ui.mmpioggia, FieldColours::Edited);
    // The base filter returns false, so the key still reaches the box.
    return QObject::eventFilter(watched, event);
}

void ParametriInterni::Status()
{
    const GuardiaOperazioni::Operazione operazione(m_link.guardia());
    if (!operazione)
        return;
    m_link.Invia_Comando(QStringLiteral("W"), QString());
    QLineEdit* const tensioni[] = {m_ui.parameters_0, m_ui.parameters_1, m_ui.parameters_2};
    // The "W" reply is read as three separate fields, each formatted as "00.00", filling the boxes
    // in order. Their colour does not change.
    for (QLineEdit* box : tensioni)
        box->setText(TextForms::formatText(m_link.Leggi_Risposta(), u"00.00"));
}

void ParametriInterni::ReadSt()
{
    const GuardiaOperazioni::Operazione operazione(m_link.guardia());
    if (!operazione)
        return;
    // The buffer is emptied first. The single reply field then sets the switch.
    m_link.Svuota_Buffer();
    m_link.Invia_Comando(QStringLiteral("O"), QString());
    StatoCasella::imposta(m_ui.data_logging, m_link.Leggi_Risposta());
}

void ParametriInterni::data_logging_MouseDown()
{
    const GuardiaOperazioni::Operazione operazione(m_link.guardia());
    if (!operazione)
        return;
    m_link.Invia_Comando(QStringLiteral("o"),
                         InterruttoriLogger::opposto(m_ui.data_logging) + QLatin1Char(','));
    m_link.Attendi(50);
    ReadSt();
}

void ParametriInterni::PLUVIOMETRO_MouseDown()
{
    const GuardiaOperazioni::Operazione operazione(m_link.guardia());
    if (!operazione)
        return;
    m_link.Invia_Comando(QStringLiteral("u"),
                         InterruttoriLogger::opposto(m_ui.PLUVIOMETRO) + QLatin1Char(','));
    m_link.Attendi(50);
    // The counter switch is read back with its own command "U", one field.
    m_link.Invia_Comando(QStringLiteral("U"), QStringLiteral(","));
    StatoCasella::imposta(m_ui.PLUVIOMETRO, m_link.Leggi_Risposta());
}

void ParametriInterni::mmpioggialeggi()
{
    const GuardiaOperazioni::Operazione operazione(m_link.guardia());
    if (!operazione)
        return;
    m_link.Invia_Comando(QStringLiteral("<"), QString());
    m_ui.mmpioggia->setText(senzaSpazi(m_link.Leggi_Risposta()));
    // Marked "to read" even after a successful read.
    FieldColours::setColour(m_ui.mmpioggia, FieldColours::ToRead);
}

void ParametriInterni::mmpioggiatastoscrivi()
{
    // Only spaces are stripped. The comma check comes before the guard, so a rejected value never
    // takes the link.
    const QString valore = senzaSpazi(m_ui.mmpioggia->text());
    // A comma would end the field early on the wire and the rest would be
    // taken by the logger as further fields.
    if (valore.contains(QLatin1Char(','))) {
        m_dialogs.message(QStringLiteral("Attenzione"),
                          QStringLiteral("Il valore degli impulsi del pluviometro non può "
                                         "contenere virgole: usare il punto per i decimali."),
                          Dialogs::Icon::Information, Dialogs::Buttons::Ok);
        m_ui.mmpioggia->setFocus();
        return;
    }
    const GuardiaOperazioni::Operazione operazione(m_link.guardia());
    if (!operazione)
        return;
    m_link.Invia_Comando(QStringLiteral(">"), valore + QLatin1Char(','));
    // Reads the value back so the box shows what the logger kept.
    mmpioggialeggi();
}

void ParametriInterni::Resetta()
{
    // The guard is held while the question is open, so no other operation starts during it.
    const GuardiaOperazioni::Operazione operazione(m_link.guardia());
    if (!operazione)
        return;
    const Dialogs::Answer risposta = m_dialogs.message(
        QStringLiteral("Attenzione"),
        QStringLiteral("Vuoi veramente resettare il datalogger?\r\nTu perderai tutti i dati"),
        Dialogs::Icon::Critical, Dialogs::Buttons::YesNo, Dialogs::Answer::No);
    if (risposta == Dialogs::Answer::Yes)
        resetEdRilettura();
}

void ParametriInterni::resetEdRilettura()
{
    // After a port failure at any step the remaining reads are not tried.
    if (!m_link.Invia_Comando(QStringLiteral("z"), QString()))
        return;
    // Two waits follow the reset before the first read.
    m_link.Attendi(20);
    m_link.Attendi(20);
    // The memory state, the channel counts, then two callbacks. Either callback may be empty; an
    // empty one is skipped but its wait still happens.
    const std::function<void()> letture[] = {
        [this] { m_memoria.Aggiorna_acq(); },
        [this] { m_canali.leggicanali(); },
        m_letture.Command2,
        m_letture.leggi_nome,
    };
    for (const std::function<void()>& lettura : letture) {
        if (lettura) {
            lettura();
            // A link error after any read stops the chain, so neither the later reads nor ReadSt
            // run.
            if (m_link.ErroreLink())
                return;
        }
        m_link.Attendi(20);
    }
    // Runs only when every read went through without a link error.
    ReadSt();
}
