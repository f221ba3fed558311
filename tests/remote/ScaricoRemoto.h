#pragma once

#include "SimulatorLink.h"
#include "download/ProprietaSensori.h"
#include "download/ScaricoDati.h"
#include "startup/Form1.h"
#include "startup/ui_Form1.h"

#include <QDir>
#include <QFile>
#include <QMainWindow>

#include <functional>

// A download over a remote line compared with the same over the cable: the
// main window's own download into a folder of its own, then the same logger
// (set up by `imposta`) on a cable of its own, downloaded with the remote
// window's identifier, format and channel count.
namespace ScaricoRemoto {

inline QByteArray leggi(const QString& percorso)
{
    QFile file(percorso);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<manca>");
}

// The sensor data file the remote main window downloads into `cartella`.
inline QByteArray scarica(Form1& form1, const QString& cartella, const QDateTime& adesso)
{
    QDir().mkpath(cartella);
    form1.scarico->setOrologioData([adesso] { return adesso; });
    form1.ui.Dir1->setText(cartella);
    form1.scarico->Acquisisci();
    return leggi(QDir(cartella).filePath(form1.ui.Nome_Centralina->text() +
                                         adesso.toString("_dd_MM_yy") + "_SENS.txt"));
}

// The same over the cable; empty with the reason in `errore` when the
// cable's logger could not be reached.
inline QByteArray viaCavo(const LoggerSimulator::Options& opzioni,
                          const std::function<void(LoggerModel&)>& imposta, const Ui::Form1& remota,
                          const QDateTime& adesso, QString* errore)
{
    SimulatorLink cavo(opzioni);
    if (!cavo.connect(errore))
        return QByteArray();
    cavo.sim().withModel(imposta);
    cavo.link().ModelloDatalogger = 1;
    QMainWindow finestra;
    Ui::Form1 ui;
    ui.setupUi(&finestra);
    ProprietaSensori proprieta;
    ScaricoDati scarico(ui, cavo.link(), cavo.dialogs(), proprieta);
    scarico.setOrologioData([adesso] { return adesso; });
    ui.Nome_Centralina->setText(remota.Nome_Centralina->text());
    ui.Dir1->setText(cavo.folder());
    ui.TipoF_0->setChecked(remota.TipoF_0->isChecked());
    ui.TipoF_1->setChecked(remota.TipoF_1->isChecked());
    ui.MUX_0->setText(remota.MUX_0->text());
    scarico.Acquisisci();
    return leggi(
        QDir(cavo.folder())
            .filePath(ui.Nome_Centralina->text() + adesso.toString("_dd_MM_yy") + "_SENS.txt"));
}

} // namespace ScaricoRemoto
