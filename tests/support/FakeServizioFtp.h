#pragma once

#include "remote/ServizioFtp.h"

#include <QList>

// The FTP fetch in memory: records each request and answers it at once from
// a queue; with nothing queued the fetch stays running until it is cancelled.
class FakeServizioFtp : public ServizioFtp
{
    Q_OBJECT
public:
    using ServizioFtp::ServizioFtp;

    // The next fetch finds this file (its first limite + 1 bytes are handed over).
    void file(const QByteArray& contenuto);
    // The next fetch fails with this reason.
    void errore(const QString& motivo);

    const QList<Richiesta>& richieste() const { return m_richieste; }
    int annullamenti() const { return m_annullamenti; }

    void avvia(const Richiesta& richiesta) override;
    void annulla() override;
    bool inCorso() const override { return m_inCorso; }

private:
    QList<Esito> m_risposte;
    QList<Richiesta> m_richieste;
    bool m_inCorso = false;
    int m_annullamenti = 0;
};
