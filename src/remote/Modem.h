#pragma once

#include "remote/FileElenco.h"
#include "remote/LineaModem.h"
#include "remote/ui_Modem.h"

#include <QDate>
#include <QMainWindow>
#include <QTimer>

#include <functional>

class ConnectionSteps;
class Dialogs;
class Modulo1;

// The modem window: finds the modem's COM port, keeps the directory of 70
// remote loggers, dials the selected one, watches for the modem's
// "CONNECT", hangs up, and once the call is up reads the logger's settings
// into the main window and hands over to it. The serial link then runs over
// the call: every page of the main window works as over a cable.
class Modem : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr int Sorveglianza = 8000;    // ms between two looks for "CONNECT"
    static constexpr double LimiteChiamata = 60; // s after the dial without "CONNECT"

    // dialogo: the connection dialog, shown again when this window closes.
    // cartellaProgramma: where modem.ini, last.ini and pmodem.ini live.
    Modem(Modulo1& link, Dialogs& dialogs, ConnectionSteps& principale, QWidget& dialogo,
          const QString& cartellaProgramma, QWidget* parent = nullptr);

    Ui::Modem ui;
    QTimer Timer1;
    // The modem's port as remembered in pmodem.ini.
    int PortaModem = 0;

    // The controls' operations.
    void CERCAMODEM();   // "Cerca Modem"
    void Connetti();     // dial the selected entry
    void Timer1_Timer(); // one look for "CONNECT"
    void Interrompi();   // "Stop": hang up
    void Salva();        // "Salva i dati"
    void Riprova();      // "Riprova": the fixed-length retrieval

    // Today's date for the last-contact stamp and the data-file name (tests fix it).
    void impostaOggi(std::function<QDate()> oggi) { m_oggi = std::move(oggi); }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void carica();
    void sondaCompleta();
    void messaggio(const QString& testo);
    void aggiungiMessaggio(const QString& testo);
    bool salvaElenco();
    void avvioConnessione();
    void consegna(bool nascondiDialogo);
    int numeroCasella() const;

    Modulo1& m_link;
    Dialogs& m_dialogs;
    ConnectionSteps& m_principale;
    QWidget& m_dialogo;
    QString m_cartella;
    LineaModem m_modem;
    FileElenco m_modemIni;
    FileElenco m_lastIni;
    std::function<QDate()> m_oggi;

    // What the modem has sent since the dial, and when the dial went out.
    QString m_rispostaChiamata;
    double m_inizioChiamata = 0;
    // The connection start or "Riprova" is running.
    bool m_occupato = false;
};
