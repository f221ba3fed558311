/*
 * Runs the chosen groups' reads in turn under one progress window and checks after each read
 * whether the line answered. Only then does it copy the boxes into the caller's table. A silent
 * read records what was being read and stops. A cancel stops before the next read, and the values
 * already gathered stay in the table.
 */
#include "snapshot/LetturaConfigurazione.h"

#include "link/Modulo1.h"
#include "snapshot/Avanzamento.h"
#include "snapshot/GruppiConfigurazione.h"

LetturaConfigurazione::LetturaConfigurazione(GruppiConfigurazione& gruppi, Modulo1& link,
                                             Avanzamento& avanzamento)
    : m_gruppi(gruppi), m_link(link), m_avanzamento(avanzamento)
{
}

bool LetturaConfigurazione::senzaRisposta(Modulo1& link)
{
    return link.Interrotto() || link.guardia().interrompere();
}

LetturaConfigurazione::Esito LetturaConfigurazione::leggi(const QList<int>& quali,
                                                          QHash<QString, QString>* valori)
{
    m_avanzamento.inizia(quali.size());
    for (int i = 0; i < quali.size(); ++i) {
        const GruppiConfigurazione::Gruppo& gruppo = m_gruppi.gruppi().at(quali[i]);
        if (!m_avanzamento.passo(i, QStringLiteral("Lettura: ") + gruppo.cosa))
            return Esito::Annullata;
        gruppo.leggi();
        if (senzaRisposta(m_link)) {
            m_mancata = gruppo.cosa;
            return Esito::Silenzio;
        }
        // Gathered only after the silence check, so a group whose read went unanswered adds none
        // of its boxes.
        gruppo.raccogli(*valori);
    }
    // Steps 0 to count-1 come before each read, so this final step carries the group count; its
    // result is not checked, since nothing is left to cancel.
    m_avanzamento.passo(quali.size(), QStringLiteral("Lettura completata"));
    return Esito::Completa;
}

LetturaConfigurazione::Esito LetturaConfigurazione::leggiTutto(QHash<QString, QString>* valori)
{
    QList<int> tutti;
    for (int g = 0; g < m_gruppi.gruppi().size(); ++g)
        tutti << g;
    return leggi(tutti, valori);
}
