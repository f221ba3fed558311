/*
 * Turns the fetched content of a logger's address file into either an address to connect to or a
 * refusal with its reason. leggi first bounds the size, then cuts out the first field and requires
 * the trailing "OK". indirizzoValido then tries a dotted IPv4 address, then IPv6, then a host
 * name. Every refusal text ends with the same note that no connection was opened.
 */
#include "remote/FileIndirizzo.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QStringList>

namespace {

const QString Nessuna = QStringLiteral("\nNessuna connessione è stata aperta.");

// Four decimal numbers 0-255 separated by points, in the plain form; empty
// when the text is not one.
QString ipv4(const QString& testo)
{
    static const QRegularExpression forma(
        QStringLiteral("^(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})$"));
    const QRegularExpressionMatch m = forma.match(testo);
    if (!m.hasMatch())
        return QString();
    QStringList parti;
    for (int i = 1; i <= 4; ++i) {
        const int n = m.captured(i).toInt();
        if (n > 255)
            return QString();
        parti << QString::number(n);
    }
    return parti.join(QLatin1Char('.'));
}

bool nomeHost(const QString& testo)
{
    static const QRegularExpression etichetta(
        QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?$"));
    static const QRegularExpression numerica(QStringLiteral("^\\d+$"));
    QString nome = testo;
    if (nome.endsWith(QLatin1Char('.')))
        nome.chop(1);
    // The trailing point of a fully qualified name is removed first, so it neither counts toward
    // the 253 characters nor leaves an empty last label.
    if (nome.isEmpty() || nome.size() > 253)
        return false;
    const QStringList etichette = nome.split(QLatin1Char('.'));
    // Each label is 1 to 63 letters, digits or hyphens, and neither starts nor ends with a hyphen:
    // "a-b" passes, "-ab" and "ab-" fail.
    for (const QString& e : etichette)
        if (!etichetta.match(e).hasMatch())
            return false;
    // A name whose last part is a number is a mistyped address.
    return !numerica.match(etichette.last()).hasMatch();
}

} // namespace

namespace FileIndirizzo {

QString indirizzoValido(const QString& testo)
{
    const QString v4 = ipv4(testo);
    if (!v4.isEmpty())
        return v4;
    if (testo.contains(QLatin1Char(':'))) {
        // An IPv6 address, without a zone (a link-local address is no
        // address on the internet).
        QHostAddress indirizzo;
        if (!testo.contains(QLatin1Char('%')) && indirizzo.setAddress(testo) &&
            indirizzo.protocol() == QAbstractSocket::IPv6Protocol)
            return indirizzo.toString();
        return QString();
    }
    return nomeHost(testo) ? testo : QString();
}

Esito leggi(const QByteArray& contenuto)
{
    if (contenuto.size() > DimensioneMassima)
        return {QString(),
                QStringLiteral("Il file %1 è più grande di %2 byte: non è l'indirizzo pubblicato "
                               "da un datalogger.")
                        .arg(nome())
                        .arg(DimensioneMassima) +
                    Nessuna};
    qsizetype fine = contenuto.size();
    for (char c : {'\r', '\n', ','}) {
        const qsizetype i = contenuto.indexOf(c);
        if (i >= 0 && i < fine)
            fine = i;
    }
    // Latin-1 maps each byte to one character, so any content converts.
    const QString campo = QString::fromLatin1(contenuto.left(fine)).trimmed();
    if (!campo.endsWith(QLatin1String("OK")))
        return {QString(),
                QStringLiteral("Il file %1 non contiene un indirizzo confermato da \"OK\": il "
                               "datalogger non ha pubblicato il suo indirizzo.")
                        .arg(nome()) +
                    Nessuna};
    const QString indirizzo = indirizzoValido(campo.chopped(2).trimmed());
    if (indirizzo.isEmpty())
        return {QString(),
                QStringLiteral("Il file %1 non contiene un indirizzo IP né un nome di host "
                               "valido.")
                        .arg(nome()) +
                    Nessuna};
    return {indirizzo, QString()};
}

} // namespace FileIndirizzo
