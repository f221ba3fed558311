#pragma once

#include "snapshot/OperazioneConfigurazione.h"

// "Salva configurazione…": reads the logger's settings through the windows'
// own read operations, as if their buttons were pressed, and writes them as
// one snapshot file. A logger that stops answering part-way, or a reading
// cancelled, gives a message and no file: a snapshot is whole or not written.
class SalvaConfigurazione : public OperazioneConfigurazione
{
    Q_OBJECT
public:
    SalvaConfigurazione(Form1& finestra, Modulo1& link, Dialogs& dialogs,
                        QObject* parent = nullptr);

    void esegui();

    static QString titolo() { return QStringLiteral("Salva configurazione"); }
};
