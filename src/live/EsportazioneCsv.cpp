/*
 * Builds the CSV bytes. Example: with numCanali 2, the row "d","1","2" gives "d;1;2", because only
 * columns 0 and 1 are followed by ";".
 */
#include "live/EsportazioneCsv.h"

QByteArray EsportazioneCsv::contenuto(const QList<QStringList>& tabella, const QList<int>& canali,
                                      int numCanali)
{
    QByteArray out = "Date";
    for (int m : canali)
        out += ";CH" + QByteArray::number(m);
    out += "\r\n";
    for (const QStringList& riga : tabella) {
        for (qsizetype c = 0; c < riga.size(); ++c) {
            out += riga.at(c).toLatin1();
            if (c < numCanali)
                out += ';';
        }
        out += "\r\n";
    }
    return out;
}
