#pragma once

#include <QByteArray>

#include <initializer_list>

// Bytes written as numbers, for telnet commands and other binary sequences:
// byte({255, 253, 24}).
inline QByteArray byte(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out += char(v);
    return out;
}
