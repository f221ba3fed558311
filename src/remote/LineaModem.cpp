/*
 * Drives the modem through the link's serial port. apri reopens a port with fixed settings,
 * closing the link's port first. The probes and the dial write AT commands through
 * Interroga_Modem. attendiRisposta gathers the reply until a final OK or ERROR, the time bound, a
 * closed port or a port failure.
 */
#include "remote/LineaModem.h"

#include "common/TextForms.h"
#include "link/Clock.h"
#include "link/Modulo1.h"
#include "link/SerialPort.h"

namespace {

const QString Impostazioni = QStringLiteral("9600,N,8,1");
const QLatin1Char Cr('\r');

} // namespace

LineaModem::LineaModem(Modulo1& link) : m_link(link), m_porta(link.porta()) {}

void LineaModem::Abilita_DSR()
{
    m_porta.setRTSEnable(true);
    m_porta.setDTREnable(true);
}

void LineaModem::apri(int porta, bool svuota)
{
    Abilita_DSR();
    m_link.Chiudi_Porta();
    m_porta.setCommPort(porta);
    m_porta.setSettings(Impostazioni);
    m_porta.setInputLen(0);
    m_porta.open();
    if (svuota)
        m_porta.discardInput();
}

QString LineaModem::identifica()
{
    m_link.Attendi(Attesa);
    Interroga_Modem(QStringLiteral("ATE0") + Cr);
    // ATE0's own answer is read and any leftover is then discarded, so the text returned holds
    // only the reply to ATI3.
    attendiRisposta(Attesa);
    m_porta.discardInput();
    Interroga_Modem(QStringLiteral("ATI3") + Cr);
    return attendiRisposta(Attesa);
}

bool LineaModem::sondaRapida(int porta)
{
    apri(porta, true);
    Interroga_Modem(QStringLiteral("AT") + Cr);
    // Any text at all counts as an answer, an ERROR included.
    const bool risposto = !attendiRisposta(AttesaRapida).isEmpty();
    m_link.Chiudi_Porta();
    return risposto;
}

bool LineaModem::Interroga_Modem(const QString& testo)
{
    return m_porta.isOpen() && m_porta.output(testo.toLatin1());
}

bool LineaModem::componi(const QString& numero)
{
    // Stops at the first write the port refuses, so nothing is dialled then.
    if (!Interroga_Modem(QStringLiteral("atx0") + Cr))
        return false;
    m_link.Attendi(AttesaRapida);
    return Interroga_Modem(QStringLiteral("ATD") + numero + Cr);
}

QString LineaModem::leggi()
{
    return m_porta.isOpen() ? QString::fromLatin1(m_porta.input()) : QString();
}

void LineaModem::riaggancia()
{
    // Sent through the link's Invia_Comando with an empty command instead of a direct write, so
    // each character is paced.
    m_link.Invia_Comando(QString(), QStringLiteral("+++"));
    m_link.Attendi(AttesaFuga);
    m_link.Invia_Comando(QString(), QStringLiteral("ATH") + Cr);
}

QString LineaModem::messaggioTrovato(int porta, const QString& identificazione)
{
    return QStringLiteral("Modem Trovato su Com") + TextForms::signedText(porta) + identificazione +
           Cr;
}

QString LineaModem::attendiRisposta(int centesimi)
{
    Clock& orologio = m_link.orologio();
    // The bound is in seconds on the link's clock: 20 hundredths give now + 0.2.
    const double scadenza = orologio.now() + centesimi / 100.0;
    QString risposta;
    for (;;) {
        risposta += leggi();
        // Checked right after each read, so a reply that is already complete returns without any
        // wait; the reply must end with the modem's CR LF.
        if (risposta.endsWith(QLatin1String("OK\r\n")) ||
            risposta.endsWith(QLatin1String("ERROR\r\n")) || orologio.now() > scadenza ||
            !m_porta.isOpen() || m_porta.failed())
            return risposta;
        // The program quitting ends every wait at once: no spinning to the bound.
        if (!orologio.waitForInput(scadenza + 0.001, m_porta, m_porta.bytesPending()))
            return risposta;
    }
}
