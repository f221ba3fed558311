#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

// The semicolon-separated export of the historical chart: the header "Date"
// and ";CH" + m for each ticked channel m, then one line per row of the
// drawn table, each text followed by ";" while its column number is below
// the file's channel count. Latin-1, lines ended by CR LF, no quoting.
class EsportazioneCsv
{
public:
    static QByteArray contenuto(const QList<QStringList>& tabella, const QList<int>& canali,
                                int numCanali);
};
