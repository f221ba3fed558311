/*
 * Pairs a file snapshot with a logger snapshot, one row per setting that either side holds.
 */
#include "snapshot/Differenze.h"

#include "snapshot/FotoConfigurazione.h"

#include <algorithm>

QList<Differenze::Riga> Differenze::confronta(const FotoConfigurazione& file,
                                              const FotoConfigurazione& datalogger,
                                              const std::function<int(const QString&)>& gruppoDi)
{
    // The settings of the larger count of each multiplexer hold both sides'.
    FotoConfigurazione::Canali canali = file.canali();
    const FotoConfigurazione::Canali altri = datalogger.canali();
    // Example: file MUX_1=3 and logger MUX_1=5 give 5, so channels 19 and 20 get rows with the
    // file side marked as absent.
    for (int m = 0; m < FotoConfigurazione::NumeroMux; ++m)
        canali[m] = std::max(canali[m], altri[m]);

    QList<Riga> righe;
    for (const FotoConfigurazione::Voce& voce : FotoConfigurazione::voci(canali)) {
        Riga riga;
        riga.nome = voce.nome;
        riga.gruppo = gruppoDi(voce.nome);
        riga.nelFile = file.contiene(voce.nome);
        riga.nelDatalogger = datalogger.contiene(voce.nome);
        // voci lists every setting for the merged counts, so a setting neither side holds can come
        // up here; it adds no row.
        if (!riga.nelFile && !riga.nelDatalogger)
            continue;
        riga.file = file.valore(voce.nome);
        riga.datalogger = datalogger.valore(voce.nome);
        righe.append(riga);
    }
    return righe;
}
