// Cost of the traffic monitor: a 5000 x 128 download over a pseudo-terminal
// to the simulator at full speed with the window "Traffico" open against the
// same download with it closed, the 9600 baud download with it open over the
// raw wire time, and the lines it kept.
//
// The machine may be busy with other work, so each side runs several times,
// interleaved (closed then open, then open then closed, ...), after one
// warm-up download each that is not counted; the figures are medians. Next
// to the wall time, the CPU time of the program's own thread (the simulator
// runs in another) shows the work the monitor adds: the download keeps that
// thread busy, so on a loaded machine its wall time mostly measures how long
// the other programs held the processors.

#include "BancoScarico.h"
#include "SenzaSchermo.h"
#include "common/FunzioniAvanzate.h"
#include "link/RegistroTraffico.h"
#include "monitor/Traffico.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr int Giri = 9;
constexpr int GiriFilo = 3;

double cpuFilo()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Misura
{
    double secondi;
    double cpu;
    size_t righe;
};

// A 5000 x 128 download, with the monitor open or not.
Misura scarico(bool monitor)
{
    auto sim = simulatoreBanco(5000, 128, 0);
    BancoScarico s(sim->slavePath());
    FunzioniAvanzate funzioni(s.folder.path());
    std::unique_ptr<Traffico> finestra;
    if (monitor) {
        finestra = std::make_unique<Traffico>(s.link.traffico(), s.dialogs, funzioni);
        finestra->show();
    }
    const double cpu0 = cpuFilo();
    const double secondi = s.scarica();
    return {secondi, cpuFilo() - cpu0, s.link.traffico().voci().size()};
}

// Download over raw wire time at 9600 baud with the monitor open.
double filo9600()
{
    auto sim = simulatoreBanco(50, 16, 9600);
    BancoScarico s(sim->slavePath());
    FunzioniAvanzate funzioni(s.folder.path());
    Traffico finestra(s.link.traffico(), s.dialogs, funzioni);
    finestra.show();
    const double download = s.scarica();
    qint64 byte = 0;
    const double grezzo = s.ricevi(byte);
    std::printf("9600 baud 50 x 16 with the monitor open: download %.3f s, raw %.3f s\n", download,
                grezzo);
    return download / grezzo;
}

} // namespace

int main(int argc, char** argv)
{
    senzaSchermo();
    QApplication app(argc, argv);

    scarico(false);
    scarico(true);
    std::vector<double> chiuso, aperto, cpuChiuso, cpuAperto;
    size_t righe = 0;
    for (int giro = 0; giro < Giri; ++giro) {
        for (const bool monitor : {giro % 2 == 1, giro % 2 == 0}) {
            const Misura m = scarico(monitor);
            (monitor ? aperto : chiuso).push_back(m.secondi);
            (monitor ? cpuAperto : cpuChiuso).push_back(m.cpu);
            if (monitor)
                righe = m.righe;
        }
        std::printf("5000 x 128 unthrottled: closed %.3f s (cpu %.3f s), open %.3f s (cpu %.3f s), "
                    "%zu lines kept\n",
                    chiuso.back(), cpuChiuso.back(), aperto.back(), cpuAperto.back(), righe);
    }
    const double rapportoScarico = mediana(aperto) / mediana(chiuso);
    const double rapportoCpu = mediana(cpuAperto) / mediana(cpuChiuso);
    std::printf("medians of %d: closed %.3f s (cpu %.3f s), open %.3f s (cpu %.3f s)\n", Giri,
                mediana(chiuso), mediana(cpuChiuso), mediana(aperto), mediana(cpuAperto));

    std::vector<double> filo;
    for (int giro = 0; giro < GiriFilo; ++giro)
        filo.push_back(filo9600());

    std::printf("monitor: download_ratio_open=%.3f wire_ratio_9600_open=%.4f lines_kept=%zu "
                "cpu_ratio_open=%.3f\n",
                rapportoScarico, mediana(filo), righe, rapportoCpu);
    return 0;
}
