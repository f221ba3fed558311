// The historical chart of the incremental download's yearly file: a year of
// readings every 15 minutes on 8 channels (35,040 lines) loaded, drawn and
// exported, and ten years' worth (350,400 lines) loaded and drawn, to compare
// the cost per line.

#include "ScriptedDialogs.h"
#include "live/CaricaStorico.h"
#include "live/GraficoStorico.h"
#include "live/TabellaGrafico.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int Canali = 8;
// 365 days of 96 quarter-hours each gives 35,040 lines.
constexpr int RigheAnno = 35040;

bool scriviFile(const QString& percorso, int righe)
{
    QFile file(percorso);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // The header is "Date," followed by " CH0," through " CH7,", and every line ends in CR LF.
    QByteArray out = "Date,";
    for (int c = 0; c < Canali; ++c)
        out += " CH" + QByteArray::number(c) + ',';
    out += "\r\n";
    // A fixed start and a 900 s step make every run write the same file.
    QDateTime t(QDate(2016, 1, 1), QTime(0, 0));
    for (int r = 0; r < righe; ++r, t = t.addSecs(900)) {
        out += t.toString("dd/MM/yyyy HH:mm:ss").toLatin1() + ',';
        for (int c = 0; c < Canali; ++c)
            out += QByteArray::number(800 + 100 * c + 50 * std::sin(r / 500.0 + c), 'f', 1) + ',';
        out += "\r\n";
        // The buffer goes to disk each time it passes 1 MiB, so memory stays bounded for the
        // ten-year file.
        if (out.size() > (1 << 20)) {
            file.write(out);
            out.clear();
        }
    }
    // True only when the final write stores the whole remaining buffer.
    return file.write(out) == out.size();
}

struct Misura
{
    double caricaMs = 0;
    double disegnaMs = 0;
    double esportaMs = 0;
};

// Load, then open the chart with every channel ticked, draw and paint it once;
// optionally export what is drawn.
Misura misura(const QString& percorso, const QString& csv)
{
    Misura m;
    TabellaGrafico tabella;
    ScriptedDialogs dialogs;
    QElapsedTimer t;
    t.start();
    // Only the load is inside this first interval.
    const CaricaStorico::Esito esito = CaricaStorico::carica(percorso, tabella);
    m.caricaMs = t.nsecsElapsed() / 1e6;

    t.restart();
    GraficoStorico grafico(tabella, dialogs, esito.scartate);
    grafico.setAttribute(Qt::WA_DeleteOnClose, false);
    for (int c = 0; c < grafico.caselle(); ++c)
        grafico.chkCH(c)->setChecked(true);
    grafico.cmdDisegna();
    // grab() paints the widget into a pixmap, so the draw time includes one full paint, even
    // offscreen.
    grafico.grab();
    m.disegnaMs = t.nsecsElapsed() / 1e6;

    // The export is timed only when a path is given. The ten-year run passes none, so its
    // esportaMs stays 0.
    if (!csv.isEmpty()) {
        dialogs.saveNext(csv);
        t.restart();
        grafico.cmdEsporta();
        m.esportaMs = t.nsecsElapsed() / 1e6;
    }
    return m;
}

} // namespace

int main(int argc, char** argv)
{
    // Draws to memory unless a platform is already chosen, so the benchmark runs without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString anno = dir.filePath("data_2016.txt");
    const QString dieciAnni = dir.filePath("data_dieci.txt");
    if (!scriviFile(anno, RigheAnno) || !scriviFile(dieciAnni, 10 * RigheAnno)) {
        std::fprintf(stderr, "bench_storico: cannot write the data files\n");
        return 1;
    }

    // The best of a few runs of each size, measured side by side.
    Misura piccolo{1e99, 1e99, 1e99};
    // Starting at 1e99 lets the first run's figure win each minimum. Export stays 0 because it is
    // never measured for this size.
    Misura grande{1e99, 1e99, 0};
    // Each round times the small file and then the large one, so a slow spell of the machine tends
    // to hit both.
    for (int i = 0; i < 3; ++i) {
        const Misura p = misura(anno, dir.filePath("uscita.csv"));
        piccolo.caricaMs = std::min(piccolo.caricaMs, p.caricaMs);
        piccolo.disegnaMs = std::min(piccolo.disegnaMs, p.disegnaMs);
        piccolo.esportaMs = std::min(piccolo.esportaMs, p.esportaMs);
        const Misura g = misura(dieciAnni, QString());
        grande.caricaMs = std::min(grande.caricaMs, g.caricaMs);
        grande.disegnaMs = std::min(grande.disegnaMs, g.disegnaMs);
    }
    // Cost per line of load plus draw. A ratio near 1 means linear growth: 350 ms over 35,040
    // lines and 3504 ms over 350,400 lines both give 0.01 ms, so the ratio is 1.00.
    const double perRigaPiccolo = (piccolo.caricaMs + piccolo.disegnaMs) / RigheAnno;
    const double perRigaGrande = (grande.caricaMs + grande.disegnaMs) / (10.0 * RigheAnno);
    std::printf("350k lines: load %.1f ms, draw %.1f ms\n", grande.caricaMs, grande.disegnaMs);
    std::printf("storico: load_ms_35k=%.1f draw_ms_35k=%.1f per_line_ratio_350k=%.2f "
                "export_ms_35k=%.1f\n",
                piccolo.caricaMs, piccolo.disegnaMs, perRigaGrande / perRigaPiccolo,
                piccolo.esportaMs);
    return 0;
}
