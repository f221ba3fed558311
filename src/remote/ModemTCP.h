#pragma once

#include "remote/FileElenco.h"
#include "remote/FinestraRemota.h"
#include "remote/ServizioFtp.h"
#include "remote/ui_ModemTCP.h"

// The internet window: the directory of remote loggers as FTP sites. A
// logger publishes its current address in the file IPaddress.ip on its site;
// "Connetti" fetches that file, checks the address in it, connects to the
// logger over TCP and watches for its first words. Then it reads only the
// logger's identifier, model and acquisition switch into the main window and
// hands over to it; the other settings are read by the user as needed.
class ModemTCP : public FinestraRemota
{
    Q_OBJECT
public:
    static constexpr int Sorveglianza = 2000;       // ms between two looks at the TCP link
    static constexpr double LimiteConnessione = 60; // s after the connect without a word
    // The directory's columns.
    enum Colonna
    {
        Directory,
        SitoFtp,
        NomeUtente,
        Password
    };

    // ftp: the fetch of the address file.
    ModemTCP(Modulo1& link, Dialogs& dialogs, ConnectionSteps& principale, QWidget& dialogo,
             ServizioFtp& ftp, const QString& cartellaProgramma, QWidget* parent = nullptr);

    Ui::ModemTCP ui;
    // The logger's address as read from its address file.
    QString IndirizzoIP;

    // The controls' operations.
    void Connetti();     // fetch the address of the selected entry and connect
    void Timer1_Timer(); // one look at the TCP link
    void Interrompi();   // "Stop": cancel the fetch, or give up the connection
    void Salva();        // "Salva i dati"

    QString fileElenco() const { return m_ftpIni.percorso(); }

protected:
    void chiudiLinea() override;

private:
    void carica();
    bool salvaElenco();
    // Fetches the address file and returns its first bytes, waiting for
    // the fetch while the windows keep working.
    ServizioFtp::Esito preleva(const ServizioFtp::Richiesta& richiesta);
    void avvioConnessione();
    void fineSorveglianza(const QString& testo);

    ServizioFtp& m_ftp;
    FileElenco m_ftpIni;
    double m_inizioConnessione = 0;
};
