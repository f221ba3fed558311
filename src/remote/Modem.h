#pragma once

#include "remote/FileElenco.h"
#include "remote/FinestraRemota.h"
#include "remote/LineaModem.h"
#include "remote/ui_Modem.h"

// The modem window: finds the modem's COM port, keeps the directory of 70
// remote loggers, dials the selected one, watches for the modem's
// "CONNECT", hangs up, and once the call is up reads the logger's settings
// into the main window and hands over to it. The serial link then runs over
// the call: every page of the main window works as over a cable.
class Modem : public FinestraRemota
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

    // The controls' operations.
    void CERCAMODEM();   // "Cerca Modem"
    void Connetti();     // dial the selected entry
    void Timer1_Timer(); // one look for "CONNECT"
    void Interrompi();   // "Stop": hang up
    void Salva();        // "Salva i dati"
    void Riprova();      // "Riprova": the fixed-length retrieval

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void carica();
    void sondaCompleta();
    bool salvaElenco();
    void avvioConnessione();
    int numeroCasella() const;

    LineaModem m_modem;
    FileElenco m_modemIni;
    FileElenco m_lastIni;

    // What the modem has sent since the dial, and when the dial went out.
    QString m_rispostaChiamata;
    double m_inizioChiamata = 0;
};
