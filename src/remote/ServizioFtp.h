#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// Fetches one small file from an FTP site in the background, so the window
// that asked keeps repainting and can cancel it. The user name and the
// password travel apart from the site and the path, so any character works
// in them; nothing of them ends up in an error text.
class ServizioFtp : public QObject
{
    Q_OBJECT
public:
    struct Richiesta
    {
        QString sito;     // host, or host:port, as typed ("ftp://" in front allowed)
        QString percorso; // path below the login folder, segments split by "/"
        QString utente;
        QString password;
        int limite = 0;        // at most this many bytes and one more are kept
        int tempoMassimo = 30; // s for the whole fetch, reaching the site included
    };

    struct Esito
    {
        bool riuscito = false;
        QByteArray dati; // the file's first bytes, at most limite + 1
        QString errore;  // the reason, for the user, when it did not succeed
    };

    using QObject::QObject;

    // Starts the fetch; `terminato` tells its end, also for a request refused
    // at once (it may be emitted before avvia() returns).
    virtual void avvia(const Richiesta& richiesta) = 0;
    // Stops a running fetch soon; it then ends as not succeeded.
    virtual void annulla() = 0;
    virtual bool inCorso() const = 0;

signals:
    void terminato(const ServizioFtp::Esito& esito);
};
