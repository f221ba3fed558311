// Cost of the traffic monitor: a 5000 x 128 download over a pseudo-terminal
// to the simulator at full speed with the window "Traffico" open against the
// same download with it closed (side by side, best of two each), the 9600
// baud download with it open over the raw wire time, and the lines it kept.

#include "BancoScarico.h"
#include "SenzaSchermo.h"
#include "common/FunzioniAvanzate.h"
#include "link/RegistroTraffico.h"
#include "monitor/Traffico.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>

namespace {

// Seconds of a 5000 x 128 download, with the monitor open or not.
double scarico(bool monitor, size_t& righe)
{
    auto sim = simulatoreBanco(5000, 128, 0);
    BancoScarico s(sim->slavePath());
    FunzioniAvanzate funzioni(s.folder.path());
    std::unique_ptr<Traffico> finestra;
    if (monitor) {
        finestra = std::make_unique<Traffico>(s.link.traffico(), s.dialogs, funzioni);
        finestra->show();
    }
    const double secondi = s.scarica();
    righe = s.link.traffico().voci().size();
    return secondi;
}

} // namespace

int main(int argc, char** argv)
{
    senzaSchermo();
    QApplication app(argc, argv);

    double chiuso = 1e9, aperto = 1e9;
    size_t righe = 0;
    for (int giro = 0; giro < 2; ++giro) {
        size_t nessuna = 0;
        chiuso = std::min(chiuso, scarico(false, nessuna));
        aperto = std::min(aperto, scarico(true, righe));
    }
    std::printf("5000 x 128 unthrottled: closed %.3f s, open %.3f s, %zu lines kept\n", chiuso,
                aperto, righe);

    double rapporto = 0;
    {
        auto sim = simulatoreBanco(50, 16, 9600);
        BancoScarico s(sim->slavePath());
        FunzioniAvanzate funzioni(s.folder.path());
        Traffico finestra(s.link.traffico(), s.dialogs, funzioni);
        finestra.show();
        const double download = s.scarica();
        qint64 byte = 0;
        const double grezzo = s.ricevi(byte);
        rapporto = download / grezzo;
        std::printf("9600 baud 50 x 16 with the monitor open: download %.3f s, raw %.3f s\n",
                    download, grezzo);
    }

    std::printf("monitor: download_ratio_open=%.3f wire_ratio_9600_open=%.4f lines_kept=%zu\n",
                aperto / chiuso, rapporto, righe);
    return 0;
}
