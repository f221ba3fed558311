/*
 * Runs the reads that follow a successful connection: a list of main-window operations called
 * through member pointers, then the model code and the event-counter and acquisition switches.
 * Each read sends a command through the link and takes its reply, and linkPerso is checked right
 * after it, so a failed line ends the run with one status text and one notice. The owning window
 * supplies the status and interruption callbacks, and interruption is checked both before a step's
 * text and after its pauses.
 */
#include "startup/SequenzaConnessione.h"

#include "common/TextForms.h"
#include "link/Modulo1.h"
#include "startup/AdattamentiForm1.h"
#include "startup/ConnectionSteps.h"
#include "startup/ui_Form1.h"

#include <algorithm>
#include <cmath>

SequenzaConnessione::SequenzaConnessione(Modulo1& link, ConnectionSteps& principale,
                                         std::function<void(const QString&)> stato,
                                         std::function<bool()> interrotta)
    : m_link(link), m_principale(principale), m_stato(std::move(stato)),
      m_interrotta(std::move(interrotta))
{
}

// Per step the order is: operation, failure check, text, pause, optional extra pause, then a
// second interruption check. A false return leaves the remaining steps unrun.
bool SequenzaConnessione::esegui(const QList<Passo>& passi)
{
    for (const Passo& passo : passi) {
        (m_principale.*passo.operazione)();
        // This check comes before the text, so a failed or closed step never shows its text.
        if (m_interrotta() || linkPerso())
            return false;
        if (!passo.testo.isEmpty())
            m_stato(passo.testo);
        // For example, pausa 10 with pausaAggiunta 0 gives one wait of 10 hundredths. A
        // pausaAggiunta of 5 adds a second wait of 5.
        m_link.Attendi(passo.pausa);
        if (passo.pausaAggiunta > 0)
            m_link.Attendi(passo.pausaAggiunta);
        // The waits give the window time to be closed, so interruption is checked again before the
        // next operation.
        if (m_interrotta())
            return false;
    }
    return true;
}

bool SequenzaConnessione::leggiModello(const QString& titoloAnalogico)
{
    // Model read: "D" with "," as its parameters.
    const QString risposta = leggiValore(QStringLiteral("D"), QStringLiteral(","));
    if (linkPerso())
        return false;
    // A reply that is no number (a time-out included) counts as model 0; one
    // too large for the model code counts as a non-analog model.
    const double modello = std::round(TextForms::value(risposta));
    // The value is rounded, then clamped so the int conversion stays in range. For example, "3.6"
    // becomes 4, and "99999" becomes 32767.
    m_link.ModelloDatalogger = int(std::clamp(modello, -32768.0, 32767.0));
    m_stato(QStringLiteral("Modello Datalogger: OK"));
    // Only model 0 switches the main window to the analog layout with the given caption.
    if (m_link.ModelloDatalogger == 0)
        AdattamentiForm1::modelloAnalogico(m_principale.finestra(), titoloAnalogico);
    return true;
}

bool SequenzaConnessione::leggiInterruttori(int pausa)
{
    // The && short-circuits, so "O" is sent only when the "U" read kept the line and was not
    // interrupted.
    return leggiInterruttore(QStringLiteral("U"), m_principale.finestra().PLUVIOMETRO,
                             QStringLiteral("Ingresso ad eventi: OK"), pausa) &&
           leggiAcquisizione(pausa);
}

bool SequenzaConnessione::leggiAcquisizione(int pausa)
{
    return leggiInterruttore(QStringLiteral("O"), m_principale.finestra().data_logging,
                             QStringLiteral("Stato Acquisizione: OK"), pausa);
}

bool SequenzaConnessione::leggiInterruttore(const QString& comando, QCheckBox* casella,
                                            const QString& testo, int pausa)
{
    // Switch commands go out with no parameters.
    const QString risposta = leggiValore(comando, QString());
    if (linkPerso())
        return false;
    AdattamentiForm1::impostaInterruttore(casella, risposta);
    m_stato(testo);
    // On interruption this returns false without any status text, unlike a line failure.
    m_link.Attendi(pausa);
    return !m_interrotta();
}

QString SequenzaConnessione::leggiValore(const QString& comando, const QString& parametri)
{
    // The reply is taken right after the send. Callers check the line themselves.
    m_link.Invia_Comando(comando, parametri);
    return m_link.Leggi_Risposta();
}

bool SequenzaConnessione::linkPerso()
{
    // A working line returns at once with nothing shown. A failed one gets the text and one notice
    // per call.
    if (!m_link.ErroreLink())
        return false;
    m_stato(QStringLiteral("Collegamento con il datalogger perso: controllare il collegamento e "
                           "riprovare"));
    m_link.AvvisaLinkPerso();
    return true;
}
