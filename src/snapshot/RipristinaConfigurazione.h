#pragma once

#include "snapshot/Differenze.h"
#include "snapshot/FotoConfigurazione.h"
#include "snapshot/OperazioneConfigurazione.h"

#include <QPointer>

#include <memory>

class FinestraRipristino;

// "Ripristina configurazione…": opens a snapshot file, reads the logger and
// shows only the settings that differ; the groups the user ticks are written,
// after one question, through the windows' own write operations (the same
// commands in the same order as their buttons send), each read back, and
// every setting reported as now holding the file's value or not. The channel
// counts, whose write erases the data memory, start unticked, and their own
// write asks a second time.
class RipristinaConfigurazione : public OperazioneConfigurazione
{
    Q_OBJECT
public:
    RipristinaConfigurazione(Form1& finestra, Modulo1& link, Dialogs& dialogs,
                             QObject* parent = nullptr);
    ~RipristinaConfigurazione() override;

    void esegui();
    // Writes the groups ticked in the window ("Ripristina").
    void ripristina();

    // The window of the last restore while it is open, or null.
    FinestraRipristino* finestraRipristino() const;

    static QString titolo() { return QStringLiteral("Ripristina configurazione"); }

private:
    struct Scrittura
    {
        QList<int> scritti;
        bool annullata = false;
        QString silenzio; // the group left without a reply, if any
    };

    Scrittura scrivi(const QList<int>& ordine, QHash<QString, QString>* riletti);
    void riferisci(const QList<int>& scelti, const Scrittura& scrittura,
                   const QHash<QString, QString>& riletti);

    std::unique_ptr<GruppiConfigurazione> m_gruppi;
    // The file's values over the logger's: what each written group sends.
    FotoConfigurazione m_obiettivo;
    QList<Differenze::Riga> m_righe;
    QPointer<FinestraRipristino> m_ripristino;
};
