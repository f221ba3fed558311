#pragma once

#include "remote/FileElenco.h"

#include <QDate>
#include <QList>
#include <QMainWindow>
#include <QTimer>

#include <functional>

class ConnectionSteps;
class Dialogs;
class ElencoCentraline;
class Modulo1;
class QPlainTextEdit;

// What the two remote windows (modem and internet) share: the directory of
// remote loggers and its files, the message box, the watch timer, the place
// on screen, the hand-over to the main window and the way the window closes.
class FinestraRemota : public QMainWindow
{
    Q_OBJECT
public:
    QTimer Timer1;
    // The modem's port as remembered in pmodem.ini.
    int PortaModem = 0;

    // Today's date for the data-file name and the last-contact stamp (tests fix it).
    void impostaOggi(std::function<QDate()> oggi) { m_oggi = std::move(oggi); }

protected:
    // dialogo: the connection dialog, shown again when this window closes.
    // cartellaProgramma: where the directory files and pmodem.ini live.
    FinestraRemota(Modulo1& link, Dialogs& dialogs, ConnectionSteps& principale, QWidget& dialogo,
                   const QString& cartellaProgramma, QWidget* parent);

    // After setupUi: the window's message box and directory, the watch's period.
    void prepara(QPlainTextEdit* testo, ElencoCentraline* elenco, int sorveglianza);

    // Creates the files that are missing and reads them into the directory;
    // true when the first of them held every field.
    bool caricaElenco(const QList<const FileElenco*>& file);
    // Writes the files; false, after a box saying so, when one could not be.
    bool salvaElenco(const QList<const FileElenco*>& file);
    // pmodem.ini, read into PortaModem (the last number in it counts; none:
    // the connection dialog's port).
    void leggiPortaModem();
    QString filePortaModem() const;
    // A port number as the program's 16-bit value holds it.
    static int numeroPorta(double valore);
    // Centred over the connection dialog's place, high on the screen.
    void colloca();

    void messaggio(const QString& testo);
    void aggiungiMessaggio(const QString& testo);

    // A watch tick while another operation has the line waits for it to end:
    // true when this tick was put off.
    bool rinviaTick(std::function<void()> tick);

    // Hides this window and shows the main window (and hides the connection
    // dialog too when asked).
    void consegna(bool nascondiDialogo);

    void closeEvent(QCloseEvent* event) override;
    // What closing the window does to the line.
    virtual void chiudiLinea();

    Modulo1& m_link;
    Dialogs& m_dialogs;
    ConnectionSteps& m_principale;
    QWidget& m_dialogo;
    QString m_cartella;
    std::function<QDate()> m_oggi;
    // An operation of this window that must not be cut by its close runs.
    bool m_occupato = false;

private:
    QPlainTextEdit* m_testo = nullptr;
    ElencoCentraline* m_elenco = nullptr;
};
