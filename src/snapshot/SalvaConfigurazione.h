#pragma once

#include <QObject>

class ConnectionSteps;
class Dialogs;
class Modulo1;

// "Salva configurazione…": reads the logger's settings through the main
// window's own read operations, as if their buttons were pressed, and writes
// them as one snapshot file. A logger that stops answering part-way gives a
// message and no file: a snapshot is whole or not written.
class SalvaConfigurazione : public QObject
{
    Q_OBJECT
public:
    SalvaConfigurazione(ConnectionSteps& principale, Modulo1& link, Dialogs& dialogs,
                        QObject* parent = nullptr);

    void esegui();

    static QString titolo() { return QStringLiteral("Salva configurazione"); }

private:
    // Runs the main window's reads; false, having told the user, once one
    // was left without its reply.
    bool leggiTutto();
    // After a read: true, having told the user, when it was left without a
    // reply (or the operation was stopped).
    bool letturaFallita(const QString& cosa);

    ConnectionSteps& m_principale;
    Modulo1& m_link;
    Dialogs& m_dialogs;
};
