#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class Allarmi_An;
class Dialogs;
class Form1;
class FotoConfigurazione;
class Modulo1;
class Sensori_An;

// The logger's settings in the groups the windows read and write them: each
// group is one of the main window's (or a property window's) read
// operations, the boxes it fills, and the write operation that sends those
// boxes, run as if their buttons were pressed. The property windows are
// built for the snapshot's own use and never shown.
class GruppiConfigurazione
{
public:
    struct Gruppo
    {
        QString titolo; // as a table shows it
        QString cosa;   // as a message names it: "la preaccensione"
        std::function<bool(const QString& nome)> contiene;
        std::function<void()> leggi;
        // The settings the boxes now hold, as the file names them.
        std::function<void(QHash<QString, QString>& valori)> raccogli;
        // Puts the target's values in the boxes and runs the write; empty for
        // a setting that is recorded but never written back (the clock).
        std::function<void(const FotoConfigurazione& obiettivo)> scrivi;
        bool riletturaInclusa = false; // the write reads its values back
        bool azzeraMemoria = false;    // the write erases the data memory
    };

    GruppiConfigurazione(Form1& finestra, Modulo1& link, Dialogs& dialogs);
    ~GruppiConfigurazione();

    // In reading order: a group's read may use what an earlier one filled
    // (the channel counts decide the channels whose properties are read).
    const QList<Gruppo>& gruppi() const { return m_gruppi; }
    // The group a setting belongs to, or -1.
    int gruppoDi(const QString& nome) const;

private:
    void aggiungiCanali(Form1& finestra);

    std::unique_ptr<Sensori_An> m_sensori;
    std::unique_ptr<Allarmi_An> m_allarmi;
    QList<Gruppo> m_gruppi;
};
