#pragma once

#include "remote/Elenco.h"

#include <QString>

#include <optional>

// One directory file in the program's folder: for entries 0 to 69 in order,
// one line for each of a run of consecutive columns (modem.ini: name,
// telephone and end date; last.ini: the last contact; ftp.ini: all four).
//
// Written whole, one value a line; a value that would not read back as typed
// (a comma in a name, blanks around it) is written in double quotes. Read
// back field by field with the settings-file reader, so files written by
// hand or by older releases read as before.
class FileElenco
{
public:
    FileElenco(const QString& percorso, int primaColonna, int colonne);

    QString percorso() const { return m_percorso; }
    // The number of fields a whole file holds.
    int campiCompleti() const { return ElencoRemoto::Voci * m_colonne; }

    // Creates the file empty when it is missing; false with the reason.
    bool creaSeManca(QString* errore = nullptr) const;
    // Reads the fields in turn into the entries' columns until the file ends
    // (a field past the last entry is ignored); the columns the file does not
    // reach keep their texts. The number of fields read, or nothing when the
    // file cannot be read.
    std::optional<int> leggi(Elenco& elenco, QString* errore = nullptr) const;
    // Writes the file whole; false with the reason (nothing else changes).
    bool scrivi(const Elenco& elenco, QString* errore = nullptr) const;

private:
    QString m_percorso;
    int m_prima;
    int m_colonne;
};
