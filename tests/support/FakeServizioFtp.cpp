/*
 * avvia answers each request at once with the next result queued by file or errore, in order; with
 * none queued the fetch is left running, and only then does annulla end it with a cancellation
 * result.
 */
#include "FakeServizioFtp.h"

void FakeServizioFtp::file(const QByteArray& contenuto)
{
    m_risposte.append(Esito{true, contenuto, QString()});
}

void FakeServizioFtp::errore(const QString& motivo)
{
    m_risposte.append(Esito{false, QByteArray(), motivo});
}

void FakeServizioFtp::avvia(const Richiesta& richiesta)
{
    m_richieste.append(richiesta);
    if (m_risposte.isEmpty()) {
        m_inCorso = true;
        return;
    }
    Esito esito = m_risposte.takeFirst();
    // With limite 100 and a 500-byte file, 101 bytes are handed over.
    esito.dati = esito.dati.left(richiesta.limite + 1);
    emit terminato(esito);
}

void FakeServizioFtp::annulla()
{
    if (!m_inCorso)
        return;
    m_inCorso = false;
    ++m_annullamenti;
    emit terminato(Esito{false, QByteArray(), QStringLiteral("annullato dall'utente")});
}
