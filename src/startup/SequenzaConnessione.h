#pragma once

#include <QList>
#include <QString>

#include <functional>

class ConnectionSteps;
class QCheckBox;
class Modulo1;

// What a connection runs once the logger answers, shared by the cable and
// the modem paths: the main window's read operations one after another, as
// if their buttons were pressed, each followed by its status text and a
// pause; then the model, event-counter and acquisition reads.
class SequenzaConnessione
{
public:
    struct Passo
    {
        void (ConnectionSteps::*operazione)();
        QString testo; // shown after the operation; empty: nothing shown
        int pausa;     // hundredths of a second after the text
        int pausaAggiunta = 0;
    };

    // stato shows a status text; interrotta tells when the window running
    // the sequence was closed meanwhile.
    SequenzaConnessione(Modulo1& link, ConnectionSteps& principale,
                        std::function<void(const QString&)> stato,
                        std::function<bool()> interrotta);

    // Runs the steps in order; false once interrupted or once the line to
    // the logger failed (the rest would only fail the same way, one box each).
    bool esegui(const QList<Passo>& passi);
    // "D": the model code; model 0 gets the analog layout and this caption.
    // False once the line failed.
    bool leggiModello(const QString& titoloAnalogico);
    // "U" and "O" into the event-counter and acquisition boxes, each followed
    // by its text and the pause; false once interrupted or the line failed.
    bool leggiInterruttori(int pausa);
    // "O" alone into the acquisition box, with its text and the pause.
    bool leggiAcquisizione(int pausa);

private:
    QString leggiValore(const QString& comando, const QString& parametri);
    bool leggiInterruttore(const QString& comando, QCheckBox* casella, const QString& testo,
                           int pausa);
    // True, with the status text and one box saying so, once the line failed.
    bool linkPerso();

    Modulo1& m_link;
    ConnectionSteps& m_principale;
    std::function<void(const QString&)> m_stato;
    std::function<bool()> m_interrotta;
};
