/*
 * Reads the logger's settings with fixed-length exchanges in a set order, keeping each reply in a
 * local string. The main window's boxes are filled only after the last exchange has come back
 * whole; the first failing exchange returns its reason instead.
 */
#include "remote/RecuperoDati.h"

#include "common/TextForms.h"
#include "link/Modulo1.h"
#include "startup/ui_Form1.h"

namespace {

constexpr int PausaH = 50; // hundredths around the channel exchange and before "M"
// Pause before the final "T" exchange, in the same hundredths as PausaH.
constexpr int PausaT = 80;

// Characters da..a (counted from 1) of a reply.
QString caratteri(const QString& testo, int da, int a)
{
    // Example: caratteri("ABCDEFG", 5, 7) is mid(4, 3), which gives "EFG".
    return testo.mid(da - 1, a - da + 1);
}

int valore(const QString& testo)
{
    return int(TextForms::value(testo));
}

} // namespace

bool RecuperoDati::scambia(char lettera, int quanti, QString& risposta)
{
    // The command is the letter alone; the port returns what came within the wait.
    risposta = m_link.Invia_Attendi_Porta(QString(QLatin1Char(lettera)), quanti);
    if (m_link.ErroreLink()) {
        m_errore = QStringLiteral("Riprova interrotta a \"%1\": errore della porta (%2).")
                       .arg(QLatin1Char(lettera))
                       .arg(m_link.DescrizioneErrore());
        return false;
    }
    // A short reply fails the exchange, and a longer one is cut to the expected length, so the
    // offsets below always see exactly quanti characters.
    if (risposta.size() < quanti) {
        m_errore = QStringLiteral("Riprova interrotta a \"%1\": il datalogger non ha inviato i %2 "
                                  "caratteri attesi entro %3 secondi. Nessun dato aggiornato.")
                       .arg(QLatin1Char(lettera))
                       .arg(quanti)
                       .arg(Modulo1::TimeoutRisposta);
        return false;
    }
    risposta.truncate(quanti);
    return true;
}

QString RecuperoDati::esegui(Ui::Form1& ui)
{
    QString g, c, e, h, q, n, m, t;
    // Each exchange runs only if the one before it succeeded, and no box is touched until all have
    // finished.
    if (!scambia('G', 19, g) || !scambia('C', 12, c) || !scambia('E', 5, e))
        return m_errore;
    m_link.Attendi(PausaH);
    if (!scambia('H', 3, h))
        return m_errore;
    m_link.Attendi(PausaH);
    // Three characters hold at most 999 channels.
    const int canali = qBound(-999, valore(h), 999);
    QString elencoCanali;
    // The second "H" waits for four characters per channel and four more: a first reply of 012
    // gives 12 channels and 52 characters. Zero channels skips both this exchange and "M".
    if (canali != 0 && !scambia('H', 4 * qAbs(canali) + 4, elencoCanali))
        return m_errore;
    if (!scambia('Q', 5, q) || !scambia('N', 20, n))
        return m_errore;
    if (canali != 0) {
        m_link.Attendi(PausaH);
        if (!scambia('M', 12, m))
            return m_errore;
    }
    m_link.Attendi(PausaT);
    if (!scambia('T', 3, t))
        return m_errore;

    // Value k of a reply starts at character 4k - 3, and right(2) keeps the last two of its three
    // characters; these are the same positions that data_prossima takes directly from n at 2..3,
    // 6..7 and so on.
    ui.data_0->setText(caratteri(g, 1, 3).right(2));
    ui.data_1->setText(caratteri(g, 5, 7).right(2));
    ui.data_2->setText(QString::number(2000 + valore(caratteri(g, 9, 11))));
    ui.data_3->setText(caratteri(g, 13, 15).right(2));
    ui.data_4->setText(caratteri(g, 17, 19).right(2));
    ui.conversione_0->setText(TextForms::plainText(valore(caratteri(c, 1, 3))));
    ui.conversione_1->setText(TextForms::plainText(valore(caratteri(c, 5, 7))));
    ui.conversione_2->setText(TextForms::plainText(valore(caratteri(c, 9, 11))));
    ui.preaccensione->setText(e);
    ui.Nome_Centralina->setText(q);
    ui.data_prossima_0->setText(caratteri(n, 2, 3));
    ui.data_prossima_1->setText(caratteri(n, 6, 7));
    ui.data_prossima_2->setText(QString::number(2000 + valore(caratteri(n, 10, 11))));
    ui.data_prossima_3->setText(caratteri(n, 14, 15));
    ui.data_prossima_4->setText(caratteri(n, 18, 19));
    // Without channels, m was never read, so these boxes keep what they showed.
    if (canali != 0) {
        ui.acq_disponibili->setText(caratteri(m, 7, 11));
        ui.Acq_possibili->setText(caratteri(m, 1, 5));
    }
    return QString();
}
