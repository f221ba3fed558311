#pragma once

#include <QString>

// The yearly file of the incremental download: "data_" + year + ".txt" in the
// program's folder, a header line written once when it is created, then the
// blocks of lines the logger delivers, appended one after the other.
class FileAnnuale
{
public:
    static QString percorso(const QString& cartella, int anno);

    // "Date," then " CH0," " CH1," ... for n channels.
    static QString intestazione(int canali);

    // Creates the file with its header line; false with the reason.
    static bool crea(const QString& percorso, int canali, QString* errore);

    // Appends the text and a line end. The append lands whole or not at all:
    // on a failed write the file is cut back to the size it had, so a block
    // the logger sends again is never stored twice. False with the reason.
    static bool accoda(const QString& percorso, const QString& testo, QString* errore);
};
