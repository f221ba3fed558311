/*
 * Runs pyftpdlib as a child process serving a temporary folder, and reads its merged output until
 * it reports the port it bound. Tests can then put files into that folder with scrivi. avvia must
 * succeed before porta or sito mean anything; until then the port stays 0.
 */
#include "ServerFtp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <csignal>
#include <sys/prctl.h>

namespace {
constexpr int AttesaAvvio = 20000; // ms for the server to say it listens
}

ServerFtp::~ServerFtp()
{
    // There is nothing to stop if the server was never started or has already exited.
    if (m_processo.state() == QProcess::NotRunning)
        return;
    m_processo.kill();
    // The same 20 s bound limits how long the destructor waits for the killed process to end.
    m_processo.waitForFinished(AttesaAvvio);
}

bool ServerFtp::avvia(const QString& utente, const QString& password, QString* errore)
{
    auto fallito = [&](const QString& motivo) {
        if (errore)
            *errore = motivo;
        return false;
    };
    if (!m_cartella.isValid())
        return fallito(QStringLiteral("no temporary folder"));
    m_processo.setProcessChannelMode(QProcess::MergedChannels);
    // Ends with the test process, however it ends.
    m_processo.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    // Port 0 leaves the choice of port to the system, so the real port is known only from the
    // server's banner.
    m_processo.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-m"), QStringLiteral("pyftpdlib"), QStringLiteral("-i"),
                      QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QStringLiteral("0"),
                      QStringLiteral("-d"), m_cartella.path(), QStringLiteral("-u"), utente,
                      QStringLiteral("-P"), password});
    if (!m_processo.waitForStarted(AttesaAvvio))
        return fallito(QStringLiteral("python3 did not start: ") + m_processo.errorString());

    // ">>> starting FTP server on 127.0.0.1:PORT, pid=N <<<"
    static const QRegularExpression avviato(QStringLiteral("FTP server on 127\\.0\\.0\\.1:(\\d+)"));
    QByteArray uscita;
    // Output is collected and matched again after every read because the banner can arrive split
    // across reads; the loop ends when the process exits or 20 s pass with no output.
    while (m_processo.state() == QProcess::Running) {
        const QRegularExpressionMatch m = avviato.match(QString::fromLatin1(uscita));
        if (m.hasMatch()) {
            m_porta = quint16(m.captured(1).toUInt());
            return true;
        }
        if (!m_processo.waitForReadyRead(AttesaAvvio))
            break;
        uscita += m_processo.readAll();
    }
    return fallito(QStringLiteral("pyftpdlib did not start: ") + QString::fromLocal8Bit(uscita));
}

QString ServerFtp::sito() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_porta);
}

bool ServerFtp::scrivi(const QString& percorso, const QByteArray& contenuto) const
{
    // percorso is relative to the served folder; "pub/a.txt" first creates pub.
    const QString completo = QDir(m_cartella.path()).filePath(percorso);
    QDir().mkpath(QFileInfo(completo).path());
    QFile file(completo);
    // A short write counts as failure.
    return file.open(QIODevice::WriteOnly) && file.write(contenuto) == contenuto.size();
}
