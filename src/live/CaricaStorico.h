#pragma once

#include <QDate>
#include <QString>

class TabellaGrafico;

// Loads a yearly file of the incremental download into the chart table: row
// 0 its header ("Date", " CH0", " CH1", ...), then one row per data line,
// each field the text before its comma. The header decides the number of
// channels (at most MassimoCanali are kept). A data line with another number
// of fields, or whose first field is not a date and time, is skipped and
// counted; an empty or malformed file gives an empty table, never a crash.
class CaricaStorico
{
public:
    static constexpr int MassimoCanali = 64;

    struct Esito
    {
        bool letto = false; // false: the file could not be read (see errore)
        QString errore;
        int scartate = 0; // data lines skipped
    };

    static Esito carica(const QString& percorso, TabellaGrafico& tabella);

    // The day of a date-and-time text as the logger writes it
    // ("dd/MM/yyyy hh:mm:ss", the time optional); an invalid date otherwise.
    static QDate giorno(QStringView testo);
};
