#pragma once

#include <QString>

// Facts of the logger that every subsystem shares, defined once.
namespace Datalogger {

// Channels of one multiplexer: channel p of multiplexer m is 16 * m + p.
constexpr int CanaliPerMux = 16;

// What a receive gives after its time-out.
inline const QString MarcatoreTimeout = QStringLiteral("%%");

} // namespace Datalogger
