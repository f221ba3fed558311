#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

class Dialogs;
class FunzioniAvanzate;
class RegistroTraffico;

namespace Ui {
class Traffico;
}

// The traffic monitor: every chunk written to or read from the logger, one
// line each, as the link records it. Recording starts when the window opens
// and stops when the last such window closes; the window keeps at most the
// recorder's bound of lines. New lines are added in batches a few times a
// second, so a fast download does not wait for the screen.
class Traffico : public QWidget
{
    Q_OBJECT
public:
    // Log files grow to this size before the next one starts.
    static constexpr qint64 DimensioneFile = 10 * 1024 * 1024;

    // The log-file controls are among the advanced functions.
    Traffico(RegistroTraffico& registro, Dialogs& dialogs, FunzioniAvanzate& funzioni,
             QWidget* parent = nullptr);
    ~Traffico() override;

    // Shows the window held in `finestra`, opening it when it is not open;
    // it is discarded when closed.
    static void mostra(QPointer<Traffico>& finestra, RegistroTraffico& registro, Dialogs& dialogs,
                       FunzioniAvanzate& funzioni);

    Ui::Traffico& finestra() { return *ui; }

    // Adds what was recorded since the last time (unless paused).
    void aggiorna();
    void Pulisci();
    // Selects the next line holding the text, from the cursor on; false when
    // there is none.
    bool Trova();
    void Salva();
    // Starts or stops appending the traffic to log files in the chosen
    // folder; a folder that cannot be written is said, and the box unticked.
    void registraSuFile(bool attiva);

private:
    void tagliaInCima();
    QString testoRiga(qsizetype indice, bool intera = false) const;
    void ridisegna();
    void mostraStato();

    std::unique_ptr<Ui::Traffico> ui;
    RegistroTraffico& m_registro;
    Dialogs& m_dialogs;
    QTimer m_timer;
    qint64 m_mostrate = 0; // the recorder's total when the view was last brought up to date
};
