#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A real FTP server for the end-to-end tests: pyftpdlib run by
// /usr/bin/python3 on 127.0.0.1, on a free port it picks itself, serving a
// folder of the test's own to one user. It is stopped when this object goes,
// and by the system if the test process dies first.
class ServerFtp
{
public:
    ServerFtp() = default;
    ~ServerFtp();
    ServerFtp(const ServerFtp&) = delete;
    ServerFtp& operator=(const ServerFtp&) = delete;

    // Starts the server for this user; false with the reason.
    bool avvia(const QString& utente, const QString& password, QString* errore = nullptr);
    quint16 porta() const { return m_porta; }
    // "127.0.0.1:port", as typed in a directory entry.
    QString sito() const;
    // Writes a file below the served folder, making its folders.
    bool scrivi(const QString& percorso, const QByteArray& contenuto) const;

private:
    QTemporaryDir m_cartella;
    QProcess m_processo;
    quint16 m_porta = 0;
};
