#pragma once

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class Dialogs;
class QObject;

// One operation with the logger at a time. Every operation is entered and
// left through an Operazione held for its length; the guard alone locks the
// main window's device controls while one runs (it is handed what to lock).
//
// Operations wait for the logger inside event loops that keep the windows
// alive. An operation entered while another is waiting is a user's press or
// a timer's tick, never a call of the running one: it is refused with a beep.
// An operation entered while the running one is not waiting is called by it
// (a write reading its values back): it nests, and the lock is released only
// when the outermost one ends.
class GuardiaOperazioni
{
public:
    using Blocco = std::function<void(bool bloccato)>;

    explicit GuardiaOperazioni(Dialogs& dialogs);

    // What the lock does: true when the first operation starts, false when
    // the last one ends.
    void impostaBlocco(Blocco blocco);
    // What runs when the outermost operation ends, before the controls are
    // released (the link tells of a line lost under it).
    void impostaFine(std::function<void()> fine) { m_fine = std::move(fine); }

    bool inCorso() const { return m_profondita > 0; }
    bool inAttesa() const { return m_attese > 0; }

    // Asks the running operation to stop: its waits end at once as
    // interrupted until it is over.
    void annulla();
    bool annullata() const { return m_annullata; }
    // The application is ending: every wait from now on ends at once.
    void segnaChiusura() { m_chiusura = true; }
    bool inChiusura() const { return m_chiusura; }
    // A wait must not start (or go on): cancelled or ending.
    bool interrompere() const { return m_annullata || m_chiusura; }
    // Why waits end at once, for the operation's message.
    QString motivoInterruzione() const;

    // Runs `azione` now when no operation runs, otherwise once the running one
    // has ended (a timer's tick is put off, not lost). One action waits per
    // context, the latest; it is dropped if the context is destroyed.
    void quandoLibera(QObject* contesto, std::function<void()> azione);

    // A window's close: true when nothing runs; otherwise a short message,
    // and the window stays (nothing is deleted under a waiting operation).
    bool chiusuraConsentita();
    // The same refusal, for a window that knows its own operation runs.
    void rifiutaChiusura();

    // Held for the length of an operation; false when it was refused.
    class Operazione
    {
    public:
        explicit Operazione(GuardiaOperazioni& guardia);
        ~Operazione();
        Operazione(const Operazione&) = delete;
        Operazione& operator=(const Operazione&) = delete;
        explicit operator bool() const { return m_ammessa; }

    private:
        GuardiaOperazioni& m_guardia;
        bool m_ammessa;
    };

    // Held around every wait that processes events.
    class Attesa
    {
    public:
        explicit Attesa(GuardiaOperazioni& guardia) : m_guardia(guardia) { ++m_guardia.m_attese; }
        ~Attesa() { --m_guardia.m_attese; }
        Attesa(const Attesa&) = delete;
        Attesa& operator=(const Attesa&) = delete;

    private:
        GuardiaOperazioni& m_guardia;
    };

    static QString testoChiusuraRifiutata();

private:
    bool entra();
    void esci();

    struct Rinviata
    {
        QPointer<QObject> contesto;
        std::function<void()> azione;
    };

    Dialogs& m_dialogs;
    Blocco m_blocco;
    std::function<void()> m_fine;
    int m_profondita = 0;
    int m_attese = 0;
    bool m_annullata = false;
    bool m_chiusura = false;
    QList<Rinviata> m_rinviate;
};
