#pragma once

#include "snapshot/OperazioneConfigurazione.h"

#include <QPointer>

class FinestraConfronto;

// "Confronta con il datalogger…": opens a snapshot file, reads the logger's
// settings through the windows' own read operations and shows both side by
// side. Nothing is written to the logger.
class ConfrontaConfigurazione : public OperazioneConfigurazione
{
    Q_OBJECT
public:
    ConfrontaConfigurazione(Form1& finestra, Modulo1& link, Dialogs& dialogs,
                            QObject* parent = nullptr);

    void esegui();
    // The last comparison's window while it is open, or null.
    FinestraConfronto* finestraConfronto() const;

    static QString titolo() { return QStringLiteral("Confronta con il datalogger"); }

private:
    QPointer<FinestraConfronto> m_confronto;
};
