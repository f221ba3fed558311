#pragma once

#include "SimulatorLink.h"
#include "common/FunzioniAvanzate.h"
#include "startup/Form1.h"

#include <QAction>
#include <QMenu>

#include <memory>

// The main window over a real serial port (a pseudo-terminal) to the logger
// simulator, the logger set up with a configuration worth keeping: the bench
// of the configuration-file tests.
struct BancoConfigurazione
{
    static void setUpLogger(LoggerModel& m)
    {
        m.identifier = "DIGA 04";
        m.setClock({9, 12, 2026, 14, 35, 0});
        m.startDate = {1, 1, 2027, 8, 5, 0};
        m.intervalHours = 2;
        m.intervalMinutes = 30;
        m.intervalSecs = 15;
        m.muxChannels = {16, 5, 0, 0};
        m.acquisitionEnabled = true;
        m.eventCounterEnabled = false;
        m.smsNumbers[0] = "3331234567";
        m.smsCount = "1";
        m.smsSwitch = "1";
        m.phoneNumber = "0301234567";
        m.gprs[0] = "ibox.tim.it";
        m.gprs[9] = "dati";
        m.sensors[16 + 4] = {"PIEZO 4", "0.5", "4.5", "0", "350.25"};
        m.alarms[3] = {"1", "900.5", "-12"};
        m.personalSms[0] = "ALLARME DIGA";
        m.pulseValue = "0.25";
    }

    std::unique_ptr<SimulatorLink> banco;
    std::unique_ptr<FunzioniAvanzate> funzioni;
    std::unique_ptr<Form1> form1;

    // False with the reason when the simulator cannot be reached.
    bool apri(QString* errore)
    {
        banco = std::make_unique<SimulatorLink>();
        if (!banco->connect(errore))
            return false;
        banco->sim().withModel(setUpLogger);
        funzioni = std::make_unique<FunzioniAvanzate>(banco->folder());
        form1 =
            std::make_unique<Form1>(banco->link(), banco->dialogs(), *funzioni, banco->folder());
        return true;
    }

    void chiudi()
    {
        form1.reset();
        funzioni.reset();
        banco.reset();
    }

    QString file() const { return banco->folder() + "/DIGA.vkc"; }

    // A menu entry as the user finds it.
    QAction* voce(const char* nome) const
    {
        const auto* menu = form1->findChild<QMenu*>("CONFIGURAZIONE");
        return menu ? menu->findChild<QAction*>(nome) : nullptr;
    }

    // Every request the logger received so far.
    QList<QByteArray> richieste()
    {
        QList<QByteArray> tutte;
        banco->sim().withModel([&tutte](LoggerModel& m) { tutte = m.requests; });
        return tutte;
    }
};
