/*
 * Appends flushed lines to traffico.log and, before a line that would pass the size limit, shifts
 * the numbered files up by one, drops the oldest and reopens a fresh file.
 */
#include "link/FileTraffico.h"

#include <QDir>

FileTraffico::FileTraffico(const QString& cartella, qint64 dimensioneMassima)
    : m_cartella(cartella), m_massimo(dimensioneMassima), m_file(nome(0))
{
}

QString FileTraffico::nome(int n) const
{
    return QDir(m_cartella)
        .filePath(n == 0 ? QStringLiteral("traffico.log")
                         : QStringLiteral("traffico.%1.log").arg(n));
}

bool FileTraffico::apri()
{
    return m_file.open(QIODevice::WriteOnly | QIODevice::Append);
}

bool FileTraffico::ruota()
{
    m_file.close();
    QFile::remove(nome(FileVecchi));
    for (int n = FileVecchi - 1; n >= 0; --n)
        QFile::rename(nome(n), nome(n + 1));
    return apri();
}

bool FileTraffico::scrivi(const QString& riga)
{
    const QByteArray testo = riga.toUtf8() + "\r\n";
    // An empty file always takes the line, even one longer than the limit, so an oversized line is
    // written instead of rotating an empty file.
    if (m_file.size() > 0 && m_file.size() + testo.size() > m_massimo && !ruota())
        return false;
    return m_file.write(testo) == testo.size() && m_file.flush();
}
