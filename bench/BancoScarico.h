#pragma once
// What the download benchmarks share: the download page on a link to a
// pty, and a simulator in a thread of its own.

#include "HybridClock.h"
#include "ScriptedDialogs.h"
#include "SimulatorThread.h"
#include "download/ProprietaSensori.h"
#include "download/ScaricoDati.h"
#include "link/ComPortNames.h"
#include "link/HardwareSerialPort.h"
#include "link/Modulo1.h"
#include "link/TelnetTTYClient.h"
#include "startup/ui_Form1.h"

#include <QMainWindow>
#include <QTemporaryDir>

#include <memory>

// A link on the given pty opened as after a probe, and the download page.
// HybridClock: receive waits are real, the one-second pause at the end of a
// download is not counted.
struct BancoScarico
{
    QTemporaryDir folder;
    ComPortNames names{folder.path()};
    HardwareSerialPort port{names};
    TelnetTTYClient tcp;
    HybridClock clock;
    ScriptedDialogs dialogs;
    Modulo1 link{port, tcp, clock, dialogs};
    QMainWindow finestra;
    Ui::Form1 ui;
    ProprietaSensori proprieta;
    std::unique_ptr<ScaricoDati> scarico;

    explicit BancoScarico(const QString& pty);

    // Seconds the download takes; fails loudly when it did not complete.
    double scarica();
    // Seconds until the whole dump has arrived, reading raw bytes.
    double ricevi(qint64& byte);
};

std::unique_ptr<SimulatorThread> simulatoreBanco(int records, int channels, int baud);
