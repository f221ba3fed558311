#pragma once

#include "link/RegistroTraffico.h"

#include <QString>

// The text form of recorded traffic, for the traffic window, its saved file
// and the log file: one line per chunk with its time, direction and
// transport, the bytes as text with control bytes made visible (<CR>, <LF>,
// <SUB> for character 26, telnet commands by name on TCP, any other byte
// outside printable ASCII as <hex>, a blank as a middle dot), or every byte
// in hex.
class FormaTraffico
{
public:
    static QString byte(const QByteArray& dati, bool telnet, bool esadecimale);
    // With `massimoByte` set, a longer chunk shows its first bytes and how
    // many more it holds.
    static QString riga(const RegistroTraffico::Voce& voce, bool oraDelGiorno, bool esadecimale,
                        qsizetype massimoByte = -1);
};
