#pragma once

#include <QString>

class Modulo1;
class SerialPort;

// The modem on its serial port, as the modem window talks to it: the
// probes, the dial and the hang-up. Command lines end with a carriage
// return; "+++" goes without one. Port errors are ignored step by step: a
// step that fails is skipped and the probe then finds no modem.
class LineaModem
{
public:
    static constexpr int Attesa = 20;       // hundredths after each probe command
    static constexpr int AttesaRapida = 50; // hundredths after "AT" and around the dial
    static constexpr int AttesaFuga = 500;  // hundredths after "+++"

    explicit LineaModem(Modulo1& link);

    // Raises RTS and DTR, errors ignored.
    void Abilita_DSR();
    // Opens port k for the modem ("9600,N,8,1", every pending character
    // read at once), closing whatever was open.
    void apri(int porta, bool svuota);
    // "ATE0", then "ATI3": the modem's identification, empty when none came.
    QString identifica();
    // "AT" on port k, then the port is closed again: true when anything came back.
    bool sondaRapida(int porta);
    // Writes the text whole; false when the port would not take it.
    bool Interroga_Modem(const QString& testo);
    // "atx0", a pause, then "ATD" and the number as typed; false when the
    // port would not take them.
    bool componi(const QString& numero);
    // Everything pending on the port.
    QString leggi();
    // "+++", 5 s, "ATH": each character paced as a command's parameters are.
    void riaggancia();

    // "Modem Trovato su Com 3" and the identification below it.
    static QString messaggioTrovato(int porta, const QString& identificazione);
    // The identification says a modem is there.
    static bool trovato(const QString& identificazione) { return identificazione.size() > 8; }

private:
    // Waits the given hundredths for a modem answer; returns early once the
    // modem has given its final result ("OK" or "ERROR").
    QString attendiRisposta(int centesimi);

    Modulo1& m_link;
    SerialPort& m_porta;
};
