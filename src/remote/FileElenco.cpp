/*
 * Maps a directory file's flat list of fields onto a run of columns of the entries, the same way
 * when reading and when writing. Field k belongs to entry k / colonne, column prima + k % colonne,
 * so a file written by scrivi reads back into the same cells.
 */
#include "remote/FileElenco.h"

#include "common/SettingsFields.h"

FileElenco::FileElenco(const QString& percorso, int primaColonna, int colonne)
    : m_percorso(percorso), m_prima(primaColonna), m_colonne(colonne)
{
}

bool FileElenco::creaSeManca(QString* errore) const
{
    return SettingsFields::createIfMissing(m_percorso, errore);
}

std::optional<int> FileElenco::leggi(Elenco& elenco, QString* errore) const
{
    const std::optional<QStringList> campi = SettingsFields::readFields(m_percorso, errore);
    if (!campi)
        return std::nullopt;
    // With 3 columns a whole file is 210 fields; a file of only 7 fields fills entries 0 and 1 and
    // the first column of entry 2, and leaves everything after that as it was.
    const int letti = int(std::min<qsizetype>(campi->size(), campiCompleti()));
    for (int k = 0; k < letti; ++k)
        elenco[k / m_colonne][m_prima + k % m_colonne] = campi->at(k);
    return letti;
}

bool FileElenco::scrivi(const Elenco& elenco, QString* errore) const
{
    QStringList righe;
    righe.reserve(campiCompleti());
    for (const VoceElenco& voce : elenco)
        for (int c = m_prima; c < m_prima + m_colonne; ++c)
            righe.append(SettingsFields::field(voce[c], SettingsFields::Quoting::AsNeeded));
    return SettingsFields::writeFile(m_percorso, righe, errore);
}
