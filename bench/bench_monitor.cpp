// Cost of the traffic monitor: a 5000 x 128 download over a pseudo-terminal
// to the simulator at full speed with the window "Traffico" open against the
// same download with it closed, the 9600 baud download with it open over the
// raw wire time, and the lines it kept.
//
// The machine may be busy with other work, so the two run in pairs, one
// right after the other (closed then open, then open then closed, ...),
// after one warm-up download each that is not counted; the ratio is the
// median of the pairs' ratios, as a slow spell of the machine shows in both
// downloads of a pair. The download keeps the program's thread busy (the
// simulator runs in another), so on a loaded machine its wall time mostly
// measures how long other programs held the processors: the ratio compares
// the wall time less the thread's waits for a processor, and the same for
// the thread's CPU time is shown beside it.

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

constexpr int Giri = 11;
constexpr int GiriFilo = 3;

// The program thread's CPU time, and how long it has waited, ready to run,
// for a processor another program held (Linux keeps both; without them the
// wait counts as none).
struct Conti
{
    double cpu = 0;
    double attesa = 0;
};

Conti conti()
{
    Conti c;
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    c.cpu = ts.tv_sec + ts.tv_nsec / 1e9;
    if (FILE* f = std::fopen("/proc/thread-self/schedstat", "r")) {
        unsigned long long inEsecuzione = 0, inCoda = 0;
        if (std::fscanf(f, "%llu %llu", &inEsecuzione, &inCoda) == 2)
            c.attesa = inCoda / 1e9;
        std::fclose(f);
    }
    return c;
}

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The median of the open / closed ratios of the pairs.
double rapporti(const std::vector<double> (&lati)[2])
{
    std::vector<double> r;
    for (size_t i = 0; i < lati[0].size(); ++i)
        r.push_back(lati[1][i] / lati[0][i]);
    return mediana(r);
}

struct Misura
{
    double secondi; // wall time
    double cpu;
    double attesa; // waiting for a processor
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
        // On screen before the download starts, as when opened by hand.
        QCoreApplication::processEvents();
    }
    const Conti prima = conti();
    const double secondi = s.scarica();
    const Conti dopo = conti();
    return {secondi, dopo.cpu - prima.cpu, dopo.attesa - prima.attesa,
            s.link.traffico().voci().size()};
}

// Download over raw wire time at 9600 baud with the monitor open.
double filo9600()
{
    auto sim = simulatoreBanco(50, 16, 9600);
    BancoScarico s(sim->slavePath());
    FunzioniAvanzate funzioni(s.folder.path());
    Traffico finestra(s.link.traffico(), s.dialogs, funzioni);
    finestra.show();
    QCoreApplication::processEvents();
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
    // Per side: wall time, CPU time, wall time less the waits for a processor.
    std::vector<double> tempo[2], cpu[2], proprio[2];
    size_t righe = 0;
    for (int giro = 0; giro < Giri; ++giro) {
        for (const bool monitor : {giro % 2 == 1, giro % 2 == 0}) {
            const Misura m = scarico(monitor);
            tempo[monitor].push_back(m.secondi);
            cpu[monitor].push_back(m.cpu);
            proprio[monitor].push_back(m.secondi - m.attesa);
            if (monitor)
                righe = m.righe;
        }
        for (const bool monitor : {false, true})
            std::printf("5000 x 128 unthrottled, %s: %.3f s, cpu %.3f s, %.3f s without waiting "
                        "for a processor\n",
                        monitor ? "open  " : "closed", tempo[monitor].back(), cpu[monitor].back(),
                        proprio[monitor].back());
    }
    std::printf("medians of %d, closed / open: wall %.3f / %.3f s, cpu %.3f / %.3f s, "
                "without waiting for a processor %.3f / %.3f s; %zu lines kept\n",
                Giri, mediana(tempo[0]), mediana(tempo[1]), mediana(cpu[0]), mediana(cpu[1]),
                mediana(proprio[0]), mediana(proprio[1]), righe);

    std::vector<double> filo;
    for (int giro = 0; giro < GiriFilo; ++giro)
        filo.push_back(filo9600());

    std::printf("monitor: download_ratio_open=%.3f wire_ratio_9600_open=%.4f lines_kept=%zu "
                "cpu_ratio_open=%.3f\n",
                rapporti(proprio), mediana(filo), righe, rapporti(cpu));
    return 0;
}
