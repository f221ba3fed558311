#pragma once

#include "link/GuardiaOperazioni.h"
#include "link/RegistroTraffico.h"

#include <QByteArray>
#include <QString>

#include <functional>

class Clock;
class Dialogs;
class SerialPort;
class LinkTransport;
class TcpClient;

// The link to the logger: its state and the primitives every operation uses
// to talk to it (probe, send a command, read a reply field, read up to a
// marker, flush, pause, open and close the port, the TCP path) and the guard
// through which every operation is entered. One instance for the program.
//
// Wire text is bytes: BufferRicezione holds them as received and replies are
// turned into text with Latin-1, so every byte survives unchanged.
class Modulo1
{
public:
    // Time-outs and waits of the link, in seconds.
    static constexpr double TimeoutRisposta = 60.0;  // a reply field or a marker
    static constexpr double AssestamentoSonda = 8.0; // probe: settle after opening
    static constexpr double FinestraSonda = 20.0;    // probe: reply window after "V"
    static constexpr double CodaSonda = 1.0;         // probe: at least this long after "V"
    static constexpr int TcpPort = 1024;             // the logger's port on the TCP path

    Modulo1(SerialPort& port, TcpClient& tcp, Clock& clock, Dialogs& dialogs);
    ~Modulo1();
    Modulo1(const Modulo1&) = delete;
    Modulo1& operator=(const Modulo1&) = delete;

    // --- link state ---
    bool ModoTCP = false;
    int PortaTcp = TcpPort; // the logger's port; tests point it at their own server
    bool PortaAperta = false;
    int NumeroPorta = 1;
    QString UltimaRisposta;
    bool RispostaCompleta = false;
    int ModelloDatalogger = 0;
    // "9600,N,8,1" is the setting with the GSM version checked (always, in the
    // delivered layout); the connection dialog sets this flag from its box.
    bool VersioneGSM = true;

    // Characters received and not yet consumed by a receive primitive.
    QString BufferRicezione() const;

    // --- primitives ---
    int Cerca_Datalogger(int porta);
    bool Invia_Comando(const QString& comando, const QString& parametri);
    QString Leggi_Risposta();
    QString Leggi_Fino_A(const QString& marcatore);
    QString Invia_Attendi(const QString& testo, int n);
    QString Invia_Attendi_Porta(const QString& testo, int n);
    void Svuota_Buffer();
    void Attendi(int centesimi);
    void Apri_Porta();
    void Chiudi_Porta();
    void Connetti_TCP(const QString& host);
    void Disconnetti_TCP();

    // The one operation at a time, and the lock of the device controls.
    GuardiaOperazioni& guardia() { return m_guardia; }
    // Processes what is pending (a press of "Stop") as a wait of the running
    // operation; false when it must stop (cancelled, the program ending).
    bool Eventi();

    // True when the last receive since the latest Invia_Comando ended by a
    // time-out or a port error: callers reading a run of fields stop there.
    bool Interrotto() const { return m_timeout || m_erroreLink; }
    bool ErroreLink() const { return m_erroreLink; }
    bool TimeoutAvvenuto() const { return m_timeout; }
    // The system's description of the last port or socket error.
    QString DescrizioneErrore() const { return m_descrizioneErrore; }
    // What a technician reads when the line failed under an operation: the
    // link to the logger was lost, the usual causes, what to do, and the
    // system's own text as a detail.
    QString TestoLinkPerso() const;
    // Tells the user once, in a box, that the line failed under the current
    // operation; the end of every outermost operation asks for it.
    void AvvisaLinkPerso();
    // An operation that told the user of the lost link in its own message
    // says so, and the end of the operation does not tell it again.
    void LinkPersoSegnalato() { m_linkPersoSegnalato = true; }

    SerialPort& porta() { return m_port; }
    TcpClient& clientTcp() { return m_tcp; }
    Clock& orologio() { return m_clock; }
    // Every byte to and from the logger on either transport, for the
    // traffic monitor.
    RegistroTraffico& traffico() { return m_traffico; }

private:
    enum class Esito
    {
        Trovato,
        Scaduto,
        Errore
    };
    // The receive loop shared by the two receive primitives: appends what
    // arrives until `cerca` finds the terminator (its position, or -1), the
    // time-out passes or the line fails.
    Esito ricevi(const std::function<qsizetype(qsizetype)>& cerca, qsizetype& trovato);

    void apriSeChiusa();
    void chiudiSeChiusa();
    void svuotaIngresso();
    // Appends what has arrived on the current transport; false on a port error.
    bool accoda();
    bool portaInErrore();
    void segnaErrore();
    // The clock's waits, as waits of the running operation: false when it
    // was cancelled or the program is ending, which is then the link's error.
    bool attendiIngresso(double scadenza, LinkTransport& trasporto, qint64 visti);
    bool pausa(double secondi);
    bool interrotto();
    void azzeraStato();
    QString attendiConteggio(const QByteArray& testo, int n);

    SerialPort& m_port;
    TcpClient& m_tcp;
    Clock& m_clock;
    Dialogs& m_dialogs;
    GuardiaOperazioni m_guardia;
    RegistroTraffico m_traffico;

    // Received bytes; m_lettura is where the next field starts, so reading N
    // fields costs O(N) instead of cutting the front for every field.
    QByteArray m_buffer;
    qsizetype m_lettura = 0;
    // Counts every flush and consumption of the buffer, so that a receive
    // whose buffer changed under it during a wait ends as an error instead
    // of reading from a position that no longer means anything.
    quint64 m_versione = 0;

    bool m_timeout = false;
    bool m_erroreLink = false;
    bool m_linkPersoSegnalato = false;
    QString m_descrizioneErrore;
};
