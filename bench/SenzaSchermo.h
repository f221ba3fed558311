#pragma once
// Benchmarks measure the program's own work, not a screen's: they draw to
// memory, so they run on a machine without a display and need no variable
// set by hand. A platform chosen in QT_QPA_PLATFORM still wins.
#include <QtGlobal>

inline void senzaSchermo()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}
