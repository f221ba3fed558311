#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <deque>
#include <memory>

class FileTraffico;

// Every chunk of bytes written to or read from the logger, on any transport,
// as the transports hand it over: kept in memory while somebody watches
// (the traffic window) and appended to a log file when that is switched on.
// With nobody watching, recording costs the transports one test.
class RegistroTraffico : public QObject
{
    Q_OBJECT
public:
    enum class Direzione
    {
        Inviati,
        Ricevuti
    };
    struct Voce
    {
        qint64 ms;      // since recording started
        qint64 msEpoca; // wall-clock time
        Direzione direzione;
        QString trasporto; // "COM 1", "TCP", ...
        QByteArray dati;
    };

    // The last this many chunks are kept, and no more bytes than this in
    // all (fast reads come in chunks of kilobytes); older ones are dropped.
    static constexpr int VociMassime = 100000;
    static constexpr qint64 ByteMassimi = 64 * 1024 * 1024;

    explicit RegistroTraffico(QObject* parent = nullptr);
    ~RegistroTraffico() override;

    bool attivo() const { return m_osservatori > 0 || m_file; }
    void registra(Direzione direzione, const QString& trasporto, const QByteArray& dati);

    // A watcher (the traffic window) starts recording on arrival; recording
    // goes on while at least one watches. The clock restarts with the first.
    void aggiungiOsservatore();
    void togliOsservatore();

    void impostaMassimo(int voci, qint64 byte = ByteMassimi)
    {
        m_massimo = voci;
        m_massimoByte = byte;
    }
    const std::deque<Voce>& voci() const { return m_voci; }
    // Chunks recorded since the start, dropped ones included: a watcher
    // compares it with what it has shown to find the new ones.
    qint64 totale() const { return m_totale; }
    void svuota();

    // Appends every chunk, as a text line, to a log file in this folder,
    // rotated by size; an empty folder switches it off. False, with the
    // reason in errore(), when the file cannot be written.
    bool impostaFile(const QString& cartella, qint64 dimensioneMassima);
    QString errore() const { return m_errore; }
    bool suFile() const { return m_file != nullptr; }
    QString cartellaFile() const { return m_cartellaFile; }
    QString fileCorrente() const;

private:
    QElapsedTimer m_orologio;
    std::deque<Voce> m_voci;
    int m_massimo = VociMassime;
    qint64 m_massimoByte = ByteMassimi;
    qint64 m_byte = 0; // bytes of the kept chunks
    qint64 m_totale = 0;
    int m_osservatori = 0;
    std::unique_ptr<FileTraffico> m_file;
    QString m_errore;
    QString m_cartellaFile;
};
