/*
 * Builds the names, paths and text lines of the download's data files. nomeFile and
 * identificatoreValido share one naming scheme, so the length check matches the real name.
 * percorso joins a folder and a name, keeping the folder's separator style. testata assembles the
 * header from rigaIntestazione and, for sensor files, the description lines (rigaUnita or
 * righeCanali). rigaDati formats one record per line.
 */
#include "download/DataFileLayout.h"

#include "common/Datalogger.h"
#include "common/TextForms.h"
#include "download/ProprietaSensori.h"
#include "download/ReadingConversions.h"
#include "download/Registrazione.h"

namespace {

// The longest name most file systems take, in characters.
constexpr int NomeMassimo = 255;

// Characters refused in the identifier because many file systems do not allow them in names.
const QString CaratteriRifiutati = QStringLiteral("/\\:*?\"<>|");

bool separatore(QChar c)
{
    return c == u'/' || c == u'\\';
}

} // namespace

QString DataFileLayout::nomeFile(const QString& identificatore, const QDate& data, Tipo tipo)
{
    // The name is the identifier, two-digit day, month and year, then the suffix, e.g. "X" gives
    // "X_dd_MM_yy_SENS.txt".
    const QString fine =
        tipo == Tipo::Sensori ? QStringLiteral("_SENS.txt") : QStringLiteral("_TEMP.txt");
    return identificatore + u'_' + data.toString(QStringLiteral("dd")) + u'_' +
           data.toString(QStringLiteral("MM")) + u'_' + data.toString(QStringLiteral("yy")) + fine;
}

bool DataFileLayout::identificatoreValido(const QString& identificatore)
{
    // A ".." in the identifier is refused.
    if (identificatore.contains(QStringLiteral("..")))
        return false;
    for (QChar c : identificatore) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || CaratteriRifiutati.contains(c))
            return false;
    }
    // Both suffixes have nine characters and each date part has two, so the rest is always 18
    // characters and an identifier of at most 237 is accepted.
    const int resto = int(nomeFile(QString(), QDate(2000, 1, 1), Tipo::Sensori).size());
    return identificatore.size() + resto <= NomeMassimo;
}

QString DataFileLayout::percorso(const QString& cartella, const QString& nome)
{
    QString radice = cartella;
    // Backslashes are used only when the folder has them and no slash; otherwise a slash.
    QChar sep = radice.contains(u'\\') && !radice.contains(u'/') ? u'\\' : u'/';
    // Trailing separators are all cut and the last one sets the joining separator, e.g.
    // "D:\dati\\" gives "D:\dati\" followed by the name.
    if (!radice.isEmpty() && separatore(radice.back())) {
        sep = radice.back();
        while (!radice.isEmpty() && separatore(radice.back()))
            radice.chop(1);
    }
    return radice + sep + nome;
}

QString DataFileLayout::rigaIntestazione(const QDateTime& quando, qint64 canali, qint64 record)
{
    return QStringLiteral("DATA ACQ.: ") + quando.toString(QStringLiteral("dd/MM/yyyy")) +
           QStringLiteral("  ") + quando.toString(QStringLiteral("HH:mm:ss")) +
           QStringLiteral(",Numero Canali Attivi: ") + TextForms::signedText(double(canali)) +
           QStringLiteral(" ,Numero Dati per Canale: ") + QStringLiteral("     ") +
           TextForms::signedText(double(record));
}

QString DataFileLayout::rigaUnita(bool frequenza)
{
    return frequenza ? QStringLiteral("VALUE IN HZ ")
                     : QStringLiteral("VALUE IN (HZ^2)/1000 'DIGITS'");
}

QString DataFileLayout::rigaCanale(int canale, const ProprietaSensori& proprieta)
{
    // The channel number is padded with zeros to two digits, e.g. 5 becomes "05".
    QString riga = QStringLiteral("CANALE: ") +
                   QStringLiteral("%1").arg(canale, 2, 10, QChar(u'0')) + QStringLiteral("  ") +
                   QString(10, u' ');
    // Each of the four values gets two spaces and is padded to eight characters; a longer text is
    // kept whole.
    for (double v : {proprieta.Zero_Volt[canale], proprieta.FS_Volt[canale],
                     proprieta.Zero_Fisico[canale], proprieta.FS_Fisico[canale]})
        riga += QStringLiteral("  ") + TextForms::signedText(v).rightJustified(8, u' ');
    return riga;
}

QStringList DataFileLayout::righeCanali(const std::array<int, 4>& mux,
                                        const ProprietaSensori& proprieta)
{
    QStringList righe;
    // The channel number is the multiplexer's base plus its position, e.g. a count of 2 on
    // multiplexer 1 gives channels CanaliPerMux and CanaliPerMux + 1.
    for (int m = 0; m < 4; ++m) {
        // A count above 16 would run into the next multiplexer's entries.
        const int n = qBound(0, mux[m], 16);
        for (int i = 0; i < n; ++i)
            righe << rigaCanale(Datalogger::CanaliPerMux * m + i, proprieta);
    }
    return righe;
}

QStringList DataFileLayout::testata(Tipo tipo, const QDateTime& quando, qint64 canali,
                                    qint64 record, const QStringList& descrizione)
{
    QStringList righe{rigaIntestazione(quando, canali, record)};
    // Only sensor files get a blank line and the description after the first line.
    if (tipo == Tipo::Sensori)
        righe << QString() << descrizione;
    for (int i = 0; i < RigheVuote; ++i)
        righe << QString();
    return righe;
}

QString DataFileLayout::rigaDati(const Registrazione& r, Tipo tipo, bool conEventi)
{
    // The six date and time fields are each padded to two digits, joined by slashes, a space and
    // dots.
    QString riga = campoData(r.data(0)) + u'/' + campoData(r.data(1)) + u'/' +
                   campoData(r.data(2)) + u' ' + campoData(r.data(3)) + u'.' +
                   campoData(r.data(4)) + u'.' + campoData(r.data(5)) + QStringLiteral("   ");
    const int n = r.canali();
    // Reserves roughly one value width plus a comma for each channel, plus one more.
    riga.reserve(riga.size() + (n + 1) * (Registrazione::LarghezzaValore + 1));
    for (int c = 0; c < n; ++c) {
        riga += u',';
        riga += tipo == Tipo::Temperature ? ReadingConversions::temperaturaNelFile(r.valore(c))
                                          : r.valore(c);
    }
    // The event field goes only to sensor files, and only when asked for.
    if (conEventi && tipo == Tipo::Sensori)
        riga += u',' + r.eventi();
    return riga;
}

QString DataFileLayout::campoData(const QString& campo)
{
    return TextForms::formatText(campo, u"00");
}
