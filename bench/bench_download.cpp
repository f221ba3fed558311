// Figures of the memory download over a pseudo-terminal to the simulator:
// reply fields per second unthrottled, the download time at 9600 baud over
// the raw wire time of the same bytes, and the peak memory of a full
// 5000 x 128 download (measured in a child process of its own, with the
// simulator in yet another process, so that only the program is counted).

#include "BancoScarico.h"
#include "SenzaSchermo.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <cstdio>
#include <memory>

#include <sys/resource.h>

namespace {

double picoMb()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss / 1024.0; // kilobytes on Linux
}

// The child: a 5000 x 128 download from a simulator process; prints its
// own peak resident memory.
int figlioMemoria()
{
    QProcess sim;
    sim.start(QCoreApplication::applicationDirPath() + "/../sim/vklogger-sim",
              {"--records", "5000", "--channels", "128"});
    QString pty;
    if (sim.waitForStarted(10000)) {
        while (pty.isEmpty() && sim.waitForReadyRead(20000)) {
            while (sim.canReadLine()) {
                const QString riga = QString::fromLatin1(sim.readLine()).trimmed();
                if (riga.startsWith("vklogger-sim: pty "))
                    pty = riga.mid(18);
            }
        }
    }
    if (pty.isEmpty()) {
        std::fprintf(stderr, "vklogger-sim did not start\n");
        return 1;
    }
    {
        BancoScarico s(pty);
        s.scarica();
    }
    std::printf("%.1f\n", picoMb());
    std::fflush(stdout);
    sim.terminate();
    sim.waitForFinished(5000);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    senzaSchermo();
    QApplication app(argc, argv);
    if (app.arguments().contains("--memoria"))
        return figlioMemoria();

    // Unthrottled: 5000 records x 16 channels.
    double campiAlSecondo = 0;
    {
        auto sim = simulatoreBanco(5000, 16, 0);
        BancoScarico s(sim->slavePath());
        const double secondi = s.scarica();
        const double campi = 2 + 5000.0 * (6 + 16);
        campiAlSecondo = campi / secondi;
        std::printf("unthrottled 5000 x 16: %.0f fields in %.3f s\n", campi, secondi);
    }

    // 9600 baud: the download, then the same dump read raw, on one line.
    double rapporto = 0;
    {
        auto sim = simulatoreBanco(50, 16, 9600);
        BancoScarico s(sim->slavePath());
        const double download = s.scarica();
        qint64 byte = 0;
        const double grezzo = s.ricevi(byte);
        rapporto = download / grezzo;
        std::printf("9600 baud 50 x 16: %lld bytes, download %.3f s, raw %.3f s (nominal %.3f s)\n",
                    byte, download, grezzo, byte * 10 / 9600.0);
    }

    // Peak memory of a 5000 x 128 download, in a process of its own.
    QProcess figlio;
    figlio.start(QCoreApplication::applicationFilePath(), {"--memoria"});
    figlio.waitForFinished(300000);
    const double mb = QString::fromLatin1(figlio.readAllStandardOutput()).trimmed().toDouble();
    std::fprintf(stderr, "%s", figlio.readAllStandardError().constData());
    std::printf("5000 x 128: peak RSS %.1f MB\n", mb);

    std::printf("download: fields_per_s=%.0f wire_ratio_9600=%.4f peak_rss_mb_5000x128=%.1f\n",
                campiAlSecondo, rapporto, mb);
    return 0;
}
