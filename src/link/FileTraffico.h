#pragma once

#include <QFile>
#include <QString>

// The traffic log on disk: lines appended to "traffico.log" in a folder;
// when it would grow past the size limit it becomes "traffico.1.log" (the
// older ones shift up to "traffico.3.log", the oldest is dropped) and a new
// one starts. Each line is flushed, so a fault at night is on disk even if
// the program dies after it.
class FileTraffico
{
public:
    static constexpr int FileVecchi = 3;

    FileTraffico(const QString& cartella, qint64 dimensioneMassima);

    bool apri();
    bool scrivi(const QString& riga);
    QString errore() const { return m_file.errorString(); }
    QString percorso() const { return m_file.fileName(); }

private:
    QString nome(int n) const;
    bool ruota();

    QString m_cartella;
    qint64 m_massimo;
    QFile m_file;
};
