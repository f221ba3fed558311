// The program's own cost of one cycle of the continuous measure (grid row,
// file append, chart redraw with all 16 channels ticked) early in a run and
// after 30,000 cycles, against a logger that answers at once.

#include "FakeSerialPort.h"
#include "FakeTcpClient.h"
#include "ScriptedDialogs.h"
#include "VirtualClock.h"
#include "link/Modulo1.h"
#include "live/Grafici.h"
#include "live/MisCont.h"
#include "live/TabellaGrafico.h"

#include "SenzaSchermo.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>

namespace {

constexpr int Canali = 16;
// A positive BENCH_CICLI sets the cycle count. Unset, zero, negative or non-numeric values leave
// it at 30000.
const int Cicli = qEnvironmentVariableIntValue("BENCH_CICLI") > 0
                      ? qEnvironmentVariableIntValue("BENCH_CICLI")
                      : 30000;
constexpr int Finestra = 200; // cycles averaged around each mark

// Builds one reply: for each channel its index and a value near 1000 + 100·c with a sine of
// amplitude 50, in two decimals, each followed by a comma. Cycle 0, channel 0 gives "0,1000.00,".
QByteArray risposta(int ciclo)
{
    QByteArray r;
    for (int c = 0; c < Canali; ++c)
        r += QByteArray::number(c) + ',' +
             QByteArray::number(1000 + 100 * c + 50 * std::sin(ciclo / 300.0 + c), 'f', 2) + ',';
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    senzaSchermo();
    QApplication app(argc, argv);
    QTemporaryDir dir;

    VirtualClock clock;
    FakeSerialPort port(clock);
    FakeTcpClient tcp(clock);
    ScriptedDialogs dialogs;
    Modulo1 link(port, tcp, clock, dialogs);
    link.PortaAperta = true;
    port.open();
    // The channel-count query gets 16, so the window expects 16 fields per reading.
    port.replyTo("H 0,", QByteArray::number(Canali) + ",");
    // Ten replies more than the cycles counted, so the run reaches cmdStop before the script runs
    // dry.
    for (int i = 0; i < Cicli + 10; ++i)
        port.replyTo("p0,", risposta(i));
    // The save dialog the start asks for is answered with a file in the temporary folder.
    dialogs.saveNext(dir.filePath("bench.txt"));

    TabellaGrafico tabella;
    MisCont window(link, dialogs, tabella);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.show();

    QElapsedTimer orologio;
    QList<double> tempi; // ms at the end of each cycle
    bool graficoAperto = false;
    // One inserted row marks one cycle. The first row opens the chart, ticks every channel and
    // draws before the clock starts, so that setup is not timed.
    QObject::connect(&window.griglia(), &QAbstractItemModel::rowsInserted, &window, [&] {
        if (!graficoAperto) {
            graficoAperto = true;
            window.cmdGraf();
            for (int n = 0; n < Canali; ++n)
                window.grafici()->chkCH(n)->setChecked(true);
            window.grafici()->cmdDisegna();
            orologio.start();
        }
        tempi.append(orologio.nsecsElapsed() / 1e6);
        // Stops the measure once Cicli cycles have been recorded.
        if (tempi.size() >= Cicli)
            window.cmdStop();
    });
    window.cmdStart();

    const auto media = [&](int fine) {
        // Mean cycle over the Finestra cycles ending at entry fine - 1. media(1000) is (t[999] -
        // t[799]) / 200, so at least 1000 entries are needed.
        return (tempi.at(fine - 1) - tempi.at(fine - 1 - Finestra)) / Finestra;
    };
    const double a = media(1000);
    const double b = media(int(tempi.size()));
    std::printf("cycles=%lld total_s=%.1f\n", qlonglong(tempi.size()), tempi.last() / 1000);
    // A ratio above 1 means a cycle costs more late in the run than early.
    std::printf("live: cycle_ms_1k=%.3f cycle_ms_30k=%.3f cycle_ratio=%.2f\n", a, b, b / a);
    return 0;
}
