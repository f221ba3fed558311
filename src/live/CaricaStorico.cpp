/*
 * Loads a comma-separated yearly file into the chart table. The table is emptied before anything
 * else, so a file that cannot be read or parsed leaves it empty. The header's comma count fixes
 * the number of fields. Each data line must have the same number of commas and a valid date in its
 * first field. The fields are cut out by campi.
 */
#include "live/CaricaStorico.h"

#include "live/TabellaGrafico.h"

#include <QFile>

namespace {

// The fields of a line: the texts before each comma; what follows the last
// comma is not a field.
QStringList campi(QStringView riga, int massimo)
{
    QStringList out;
    qsizetype da = 0;
    for (qsizetype virgola = riga.indexOf(QLatin1Char(',')); virgola >= 0 && out.size() < massimo;
         virgola = riga.indexOf(QLatin1Char(','), da)) {
        // Example: "Date,CH0,CH1," gives "Date", "CH0" and "CH1". "a,b" gives only "a".
        out.append(riga.mid(da, virgola - da).toString());
        da = virgola + 1;
    }
    return out;
}

// Digits at [da, da + n) of the text as a number; -1 when one is not a digit.
int numero(QStringView t, qsizetype da, int n)
{
    // A range running past the end gives -1. So does a single non-digit, for example a space,
    // which rejects the whole text.
    if (da + n > t.size())
        return -1;
    int v = 0;
    for (qsizetype i = da; i < da + n; ++i) {
        const char16_t c = t[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

bool orarioValido(QStringView t)
{
    // " hh:mm:ss" after the date, or nothing.
    if (t.isEmpty())
        return true;
    if (t.size() != 9 || t[0] != QLatin1Char(' ') || t[3] != QLatin1Char(':') ||
        t[6] != QLatin1Char(':'))
        return false;
    const int h = numero(t, 1, 2), m = numero(t, 4, 2), s = numero(t, 7, 2);
    // Seconds are limited to 0…59, so a leap second is rejected.
    return h >= 0 && h < 24 && m >= 0 && m < 60 && s >= 0 && s < 60;
}

} // namespace

QDate CaricaStorico::giorno(QStringView testo)
{
    const QStringView t = testo.trimmed();
    // The first ten characters must be dd/MM/yyyy. Whatever follows must be the time or nothing.
    if (t.size() < 10 || t[2] != QLatin1Char('/') || t[5] != QLatin1Char('/') ||
        !orarioValido(t.mid(10)))
        return QDate();
    // A -1 from numero, or a day or month out of range, gives an invalid QDate.
    return QDate(numero(t, 6, 4), numero(t, 3, 2), numero(t, 0, 2));
}

CaricaStorico::Esito CaricaStorico::carica(const QString& percorso, TabellaGrafico& tabella)
{
    Esito esito;
    tabella.invalida();
    tabella.DatiGrafico.clear();
    tabella.NumCanaliGrafico = 0;
    tabella.NumRigheGrafico = 0;

    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly)) {
        esito.errore = file.errorString();
        return esito;
    }
    const QString testo = QString::fromLatin1(file.readAll());
    // Read succeeded: from here on, letto stays true even if no rows are kept.
    esito.letto = true;

    QList<QStringView> righe = QStringView(testo).split(QLatin1Char('\n'));
    if (!righe.isEmpty() && righe.last().isEmpty())
        righe.removeLast(); // the line end of the last line
    if (righe.isEmpty())
        return esito;
    const auto senzaCR = [](QStringView r) {
        return r.endsWith(QLatin1Char('\r')) ? r.chopped(1) : r;
    };

    // The header: "Date," and one field per channel.
    const QStringView intestazione = senzaCR(righe.first());
    // Example: "Date,CH0,CH1," has 3 commas, so colonne = 3 and NumCanaliGrafico = 2. A header
    // with no comma leaves the table empty.
    const int campiFile = int(intestazione.count(QLatin1Char(',')));
    const int colonne = std::min(campiFile, MassimoCanali + 1);
    if (colonne < 1)
        return esito;
    tabella.DatiGrafico.reserve(righe.size());
    tabella.DatiGrafico.append(campi(intestazione, colonne));
    for (qsizetype k = 1; k < righe.size(); ++k) {
        const QStringView riga = senzaCR(righe.at(k));
        // The comparison uses the header's full comma count, not the capped one, so every line
        // must match the file's own layout.
        if (riga.count(QLatin1Char(',')) != campiFile ||
            !giorno(riga.left(riga.indexOf(QLatin1Char(',')))).isValid()) {
            ++esito.scartate;
            continue;
        }
        tabella.DatiGrafico.append(campi(riga, colonne));
    }
    tabella.NumCanaliGrafico = colonne - 1;
    // Row 0 is the header, so the row count excludes it.
    tabella.NumRigheGrafico = int(tabella.DatiGrafico.size()) - 1;
    return esito;
}
