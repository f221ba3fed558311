#pragma once

#include "remote/ServizioFtp.h"

#include <atomic>
#include <memory>

class QThread;

// The FTP fetch with libcurl, run on a thread of its own so the window keeps
// repainting. A progress callback stops it when it is cancelled (within a
// second); the request's time-out ends a site that does not answer. Only the
// ftp protocol is allowed.
class ServizioFtpCurl : public ServizioFtp
{
    Q_OBJECT
public:
    explicit ServizioFtpCurl(QObject* parent = nullptr);
    // Cancels a running fetch and waits for its thread to end.
    ~ServizioFtpCurl() override;

    void avvia(const Richiesta& richiesta) override;
    void annulla() override;
    bool inCorso() const override { return m_thread != nullptr; }

    // The fetch's URL: ftp://site/path, the path's characters encoded; empty
    // when the site is no host (or host:port).
    static QString url(const Richiesta& richiesta);

private:
    void fine(const Esito& esito);

    QThread* m_thread = nullptr;
    std::shared_ptr<std::atomic_bool> m_annullato;
};
