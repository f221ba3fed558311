/*
 * Creates and extends the yearly download file. crea opens with NewOnly, so an existing file is
 * never overwritten, and removes its own partial file on a failed header write. accoda writes
 * unbuffered and cuts the file back on a short write. Text is stored as Latin-1 with CR LF line
 * ends.
 */
#include "download/FileAnnuale.h"

#include <QDir>
#include <QFile>

namespace {

void segna(QString* errore, const QFile& file)
{
    // A short write with no file error is reported as an incomplete write.
    if (errore)
        *errore = file.error() != QFileDevice::NoError ? file.errorString()
                                                       : QStringLiteral("Scrittura incompleta");
}

} // namespace

QString FileAnnuale::percorso(const QString& cartella, int anno)
{
    return QDir(cartella).filePath(QStringLiteral("data_%1.txt").arg(anno));
}

QString FileAnnuale::intestazione(int canali)
{
    QString riga = QStringLiteral("Date,");
    for (int k = 0; k < canali; ++k)
        riga += QStringLiteral(" CH%1,").arg(k);
    return riga;
}

bool FileAnnuale::crea(const QString& percorso, int canali, QString* errore)
{
    QFile file(percorso);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        segna(errore, file);
        return false;
    }
    const QByteArray riga = intestazione(canali).toLatin1() + "\r\n";
    if (file.write(riga) != riga.size() || !file.flush()) {
        segna(errore, file);
        file.close();
        // The partial file is removed, so a later crea can create it again despite NewOnly.
        QFile::remove(percorso);
        return false;
    }
    return true;
}

bool FileAnnuale::accoda(const QString& percorso, const QString& testo, QString* errore)
{
    QFile file(percorso);
    // Unbuffered: what failed to reach the file cannot follow it later.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        segna(errore, file);
        return false;
    }
    // The size before the write is where a failed append is cut back to.
    const qint64 prima = file.size();
    const QByteArray byte = testo.toLatin1() + "\r\n";
    if (file.write(byte) == byte.size())
        return true;
    segna(errore, file);
    file.resize(prima);
    return false;
}
