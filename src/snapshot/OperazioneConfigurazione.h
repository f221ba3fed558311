#pragma once

#include <QObject>
#include <QString>

#include <memory>

class Avanzamento;
class Dialogs;
class Form1;
class FotoConfigurazione;
class GruppiConfigurazione;
class Modulo1;

// What the menu "CONFIGURAZIONE"'s operations share: the main window whose
// operations they run, the reading of every setting with its progress, and
// telling the user when the logger falls silent or the reading is cancelled.
class OperazioneConfigurazione : public QObject
{
    Q_OBJECT
signals:
    // A progress window was opened (tests watch its steps).
    void avanzamentoAperto(Avanzamento* avanzamento);

protected:
    OperazioneConfigurazione(Form1& finestra, Modulo1& link, Dialogs& dialogs, QObject* parent);

    std::unique_ptr<Avanzamento> apriAvanzamento(const QString& titolo);

    // Reads every setting of the logger into `foto`. False, having told the
    // user "<nonFatto>: …. <conseguenza>", when the logger fell silent or the
    // user cancelled.
    bool leggiDatalogger(GruppiConfigurazione& gruppi, const QString& titolo,
                         const QString& nonFatto, const QString& conseguenza,
                         FotoConfigurazione* foto);

    Form1& m_finestra;
    Modulo1& m_link;
    Dialogs& m_dialogs;
};
