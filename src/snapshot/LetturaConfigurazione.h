#pragma once

#include <QHash>
#include <QList>
#include <QString>

class Avanzamento;
class GruppiConfigurazione;
class Modulo1;

// Runs the read operations of some groups of settings one after another,
// with their progress, and gathers what the boxes then hold. It stops at the
// first read left without its reply, or when the user cancels.
class LetturaConfigurazione
{
public:
    enum class Esito
    {
        Completa,
        Silenzio, // a read was left without its reply (or the line failed)
        Annullata
    };

    LetturaConfigurazione(GruppiConfigurazione& gruppi, Modulo1& link, Avanzamento& avanzamento);

    // Reads the groups `quali` (indices, in this order); the values go into
    // `valori`. After a silence, mancata() names what was being read.
    Esito leggi(const QList<int>& quali, QHash<QString, QString>* valori);
    // Every group.
    Esito leggiTutto(QHash<QString, QString>* valori);

    QString mancata() const { return m_mancata; }

    // After a read: whether it was left without its reply, or the line
    // failed, or the operation was stopped.
    static bool senzaRisposta(Modulo1& link);

private:
    GruppiConfigurazione& m_gruppi;
    Modulo1& m_link;
    Avanzamento& m_avanzamento;
    QString m_mancata;
};
