/*
 * Turns recorded byte chunks into text lines: byte() renders bytes as spaced upper-case hex or as
 * readable text with escapes, and riga() puts time, TX/RX and transport before them, cutting long
 * chunks when asked.
 */
#include "link/FormaTraffico.h"

#include <QDateTime>

namespace {

constexpr unsigned char Iac = 255;

// Names for telnet command bytes from 240 up; any other value gives an empty string.
QString nomeTelnet(unsigned char c)
{
    switch (c) {
    case 240:
        return QStringLiteral("SE");
    case 241:
        return QStringLiteral("NOP");
    case 242:
        return QStringLiteral("DM");
    case 243:
        return QStringLiteral("BRK");
    case 244:
        return QStringLiteral("IP");
    case 245:
        return QStringLiteral("AO");
    case 246:
        return QStringLiteral("AYT");
    case 247:
        return QStringLiteral("EC");
    case 248:
        return QStringLiteral("EL");
    case 249:
        return QStringLiteral("GA");
    case 250:
        return QStringLiteral("SB");
    case 251:
        return QStringLiteral("WILL");
    case 252:
        return QStringLiteral("WONT");
    case 253:
        return QStringLiteral("DO");
    case 254:
        return QStringLiteral("DONT");
    case 255:
        return QStringLiteral("IAC");
    default:
        return QString();
    }
}

// Two upper-case hex digits, zero-padded: 10 gives "0A".
QString esa(unsigned char c)
{
    return QStringLiteral("%1").arg(c, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

QString FormaTraffico::byte(const QByteArray& dati, bool telnet, bool esadecimale)
{
    QString testo;
    // Hex takes three characters per byte (two digits and a space); text mode reserves one and
    // grows as escapes need.
    testo.reserve(dati.size() * (esadecimale ? 3 : 1));
    if (esadecimale) {
        for (qsizetype i = 0; i < dati.size(); ++i) {
            if (i > 0)
                testo += QLatin1Char(' ');
            testo += esa(static_cast<unsigned char>(dati[i]));
        }
        return testo;
    }
    bool dopoIac = false;
    for (const char b : dati) {
        const auto c = static_cast<unsigned char>(b);
        // On a telnet line IAC and the command after it are named; the
        // option byte of WILL/DO/... stays in hex.
        if (telnet && (c == Iac || (dopoIac && c >= 240))) {
            testo += QLatin1Char('<') + nomeTelnet(c) + QLatin1Char('>');
            // After a lone IAC the next byte counts as a command, but a doubled IAC (255 255)
            // clears the flag on the second. Example: 255 251 01 gives <IAC><WILL><01>.
            dopoIac = c == Iac && !dopoIac;
            continue;
        }
        dopoIac = false;
        // The escapes are tried in order; '<' itself becomes <3C>, so every '<' in the text opens
        // a marker.
        if (c == '\r')
            testo += QStringLiteral("<CR>");
        else if (c == '\n')
            testo += QStringLiteral("<LF>");
        else if (c == 26)
            testo += QStringLiteral("<SUB>");
        else if (c == ' ')
            testo += QChar(0x00B7); // a blank sent alone must show
        else if (c < 0x20 || c >= 0x7F || c == '<')
            testo += QLatin1Char('<') + esa(c) + QLatin1Char('>');
        else
            testo += QLatin1Char(b);
    }
    return testo;
}

QString FormaTraffico::riga(const RegistroTraffico::Voce& voce, bool oraDelGiorno, bool esadecimale,
                            qsizetype massimoByte)
{
    // Either the time of day from the epoch milliseconds, or the relative milliseconds
    // right-aligned in nine columns.
    const QString quando =
        oraDelGiorno
            ? QDateTime::fromMSecsSinceEpoch(voce.msEpoca).toString(QStringLiteral("HH:mm:ss.zzz"))
            : QStringLiteral("%1 ms").arg(voce.ms, 9);
    const QString verso = voce.direzione == RegistroTraffico::Direzione::Inviati
                              ? QStringLiteral("TX")
                              : QStringLiteral("RX");
    // Telnet names apply only to chunks whose transport is "TCP".
    const bool telnet = voce.trasporto == QLatin1String("TCP");
    // The transport is padded to six columns; with massimoByte 4 a 10-byte chunk shows 4 bytes
    // then " … (+6 byte)", and a negative limit shows every byte.
    return quando + QStringLiteral("  ") + verso + QStringLiteral("  ") +
           voce.trasporto.leftJustified(6) + QStringLiteral("  ") +
           (massimoByte >= 0 && voce.dati.size() > massimoByte
                ? byte(voce.dati.left(massimoByte), telnet, esadecimale) +
                      QStringLiteral(" … (+%1 byte)").arg(voce.dati.size() - massimoByte)
                : byte(voce.dati, telnet, esadecimale));
}
