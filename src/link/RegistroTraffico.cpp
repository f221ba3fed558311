/*
 * Records each chunk of link traffic: registra stamps it with elapsed and wall-clock time, appends
 * a line to the log file when one is open, and keeps it in a bounded deque only while watchers
 * exist. Watchers come and go in pairs, and the last one to leave frees the kept chunks.
 * impostaFile replaces the file, and a failed write drops it.
 */
#include "link/RegistroTraffico.h"

#include "link/FileTraffico.h"
#include "link/FormaTraffico.h"

#include <QDateTime>

RegistroTraffico::RegistroTraffico(QObject* parent) : QObject(parent) {}

RegistroTraffico::~RegistroTraffico() = default;

void RegistroTraffico::registra(Direzione direzione, const QString& trasporto,
                                const QByteArray& dati)
{
    if (!attivo() || dati.isEmpty())
        return;
    // When only the log file records, the clock starts at the first chunk; the first watcher to
    // arrive restarts it.
    if (!m_orologio.isValid())
        m_orologio.start();
    Voce voce{m_orologio.elapsed(), QDateTime::currentMSecsSinceEpoch(), direzione, trasporto,
              dati};
    if (m_file && !m_file->scrivi(FormaTraffico::riga(voce, true, false))) {
        // A log that cannot be written stops, with the reason kept for the
        // window; the link goes on as before.
        m_errore = m_file->errore();
        m_file.reset();
    }
    if (m_osservatori == 0)
        return;
    m_byte += voce.dati.size();
    m_voci.push_back(std::move(voce));
    // Drops the oldest chunks until both caps hold, but the byte cap alone never empties the
    // deque: a single 70 MiB chunk stays, on its own.
    while (m_voci.size() > static_cast<size_t>(m_massimo) ||
           (m_byte > m_massimoByte && m_voci.size() > 1)) {
        m_byte -= m_voci.front().dati.size();
        m_voci.pop_front();
    }
    // Counts only chunks kept in memory; recording to the file alone leaves the total unchanged.
    ++m_totale;
}

void RegistroTraffico::aggiungiOsservatore()
{
    if (m_osservatori++ == 0)
        m_orologio.start();
}

void RegistroTraffico::togliOsservatore()
{
    if (m_osservatori > 0 && --m_osservatori == 0) {
        m_voci.clear();
        m_voci.shrink_to_fit();
        m_byte = 0;
    }
}

void RegistroTraffico::svuota()
{
    m_voci.clear();
    m_byte = 0;
}

bool RegistroTraffico::impostaFile(const QString& cartella, qint64 dimensioneMassima)
{
    m_file.reset();
    m_errore.clear();
    if (cartella.isEmpty())
        return true;
    m_cartellaFile = cartella;
    auto file = std::make_unique<FileTraffico>(cartella, dimensioneMassima);
    if (!file->apri()) {
        m_errore = file->errore();
        return false;
    }
    m_file = std::move(file);
    return true;
}

QString RegistroTraffico::fileCorrente() const
{
    return m_file ? m_file->percorso() : QString();
}
