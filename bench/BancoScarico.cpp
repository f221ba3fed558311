/*
 * Builds a download bench on a pseudo-terminal. The constructor writes the pty path as the single
 * line of comports.ini in the temporary folder, opens port 1 at 9600,N,8,1, marks the link open
 * and fills the download form, then creates ScaricoDati over the form, link, dialogs and sensor
 * properties. scarica() times that download, while ricevi() sends the same "A" command and times
 * the raw bytes. simulatoreBanco starts a simulator thread with the given records, channels and
 * baud.
 */
#include "BancoScarico.h"

#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

BancoScarico::BancoScarico(const QString& pty)
{
    QFile f(folder.filePath("comports.ini"));
    f.open(QIODevice::WriteOnly);
    f.write(pty.toLatin1() + "\n");
    f.close();
    port.setCommPort(1);
    port.setSettings("9600,N,8,1");
    if (!port.open())
        std::fprintf(stderr, "cannot open %s\n", qPrintable(pty));
    // Set by hand as a probe would leave it, so the download starts without probing.
    link.PortaAperta = true;
    link.ModelloDatalogger = 1;
    ui.setupUi(&finestra);
    ui.Nome_Centralina->setText("BENCH");
    ui.Dir1->setText(folder.path());
    ui.TipoF_0->setChecked(true);
    ui.PLUVIOMETRO->setChecked(false);
    scarico = std::make_unique<ScaricoDati>(ui, link, dialogs, proprieta);
}

double BancoScarico::scarica()
{
    QElapsedTimer t;
    t.start();
    scarico->Acquisisci();
    const double s = t.nsecsElapsed() / 1e9;
    // The download reports its errors through the scripted dialogs, so any recorded box means it
    // did not finish.
    if (!dialogs.boxes().isEmpty())
        std::fprintf(stderr, "download failed: %s\n", qPrintable(dialogs.boxes()[0].text));
    return s;
}

double BancoScarico::ricevi(qint64& byte)
{
    QElapsedTimer t;
    t.start();
    link.Invia_Comando("A", QString());
    QByteArray tutto;
    // Byte 26 ends the dump; the 60 s cap stops the loop when that byte never comes.
    while (!tutto.endsWith(char(26)) && t.elapsed() < 60000) {
        clock.waitForInput(clock.now() + 1.0, port, port.bytesPending());
        tutto += port.input();
    }
    byte = tutto.size();
    return t.nsecsElapsed() / 1e9;
}

std::unique_ptr<SimulatorThread> simulatoreBanco(int records, int channels, int baud)
{
    LoggerSimulator::Options options;
    options.records = records;
    options.channels = channels;
    options.baud = baud;
    auto sim = std::make_unique<SimulatorThread>(options);
    QString error;
    if (!sim->start(&error))
        std::fprintf(stderr, "simulator: %s\n", qPrintable(error));
    return sim;
}
