#pragma once

#include <QByteArray>
#include <QString>

// The address file a remote logger publishes on its FTP site: its first
// field (up to the first comma or the end of the first line) is the logger's
// address followed by "OK", blanks allowed before "OK" and around the field.
//
// The file comes from the network and is not trusted: only a small file is
// read, and only an IPv4 address in dotted form, an IPv6 address or a host
// name is accepted; anything else is refused with the reason, and nothing is
// connected.
namespace FileIndirizzo {

// The file's name on the FTP site.
inline QString nome()
{
    return QStringLiteral("IPaddress.ip");
}

// The most bytes read of the file; a longer one is no address file.
constexpr int DimensioneMassima = 512;

struct Esito
{
    QString indirizzo; // the address to connect to; empty when refused
    QString errore;    // why the file was refused; empty when accepted
};

// Reads the file's content (as fetched, at most DimensioneMassima + 1 bytes:
// more means the file is too large).
Esito leggi(const QByteArray& contenuto);

// The address in the form to connect to, or an empty text when `testo` is
// neither an address nor a host name.
QString indirizzoValido(const QString& testo);

} // namespace FileIndirizzo
