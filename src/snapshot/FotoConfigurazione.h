#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <array>

// A logger's configuration as a file a person can read and compare: a
// header with the format version and the logger's model code, then one
// "name=value" line per setting (the name is the box that shows it), every
// value exactly as the box holds it, numbers with a point, and an end marker
// so a file cut short is told from a whole one. The settings of each channel
// in use (sensor properties, alarms) follow the channel counts.
class FotoConfigurazione
{
public:
    static constexpr int Versione = 1;
    static constexpr int NumeroMux = 4;
    using Canali = std::array<int, NumeroMux>;

    enum class Tipo
    {
        Testo,
        Numero,
        Canali, // a channel count: a whole number from 0 to 16
        Campo   // a text the logger keeps in one field: no comma
    };
    struct Voce
    {
        QString nome;
        Tipo tipo;
    };
    // Every setting a snapshot holds with these channels in use, in the
    // order of the file.
    static QList<Voce> voci(const Canali& canali);
    // The name of a channel's setting: "Sensori_An.CA_17" (channel 16·m + p).
    static QString nomeCanale(const QString& finestra, const QString& casella, int canale);

    struct Esito
    {
        bool valido = false;
        // One line per refused setting or header fault.
        QStringList errori;
    };

    int modello = 0;
    // Values in the order of voci(canali()).
    QList<QPair<QString, QString>> valori;

    // The settings named in voci() for the counts among `valori`, in order;
    // a setting missing from `valori` is left out.
    static FotoConfigurazione daValori(int modello, const QHash<QString, QString>& valori);

    // The file's lines (written with CR LF and Latin-1, as every file of the
    // program); false with the reason when a value cannot be kept in a line.
    bool righe(QStringList* righe, QString* errore) const;

    // Reads a file's text; refuses a newer version, another model, a file
    // cut short, and every malformed setting, each named in the result.
    static Esito leggi(const QString& testo, int modelloAtteso, FotoConfigurazione* foto);

    bool contiene(const QString& nome) const;
    QString valore(const QString& nome) const;
    // The channel counts the snapshot holds (a count that is no whole number
    // from 0 to 16 counts as 0).
    Canali canali() const;
};
