/*
 * Runs a comparison in order. It takes the link's operation guard, then lets the user pick a
 * snapshot for the connected model. It then reads the logger's settings group by group into a
 * second snapshot, pairs the two through Differenze and opens a new comparison window. A refusal
 * at any of these steps returns with nothing shown.
 */
#include "snapshot/ConfrontaConfigurazione.h"

#include "link/Modulo1.h"
#include "snapshot/ApriConfigurazione.h"
#include "snapshot/FinestraConfronto.h"
#include "snapshot/FotoConfigurazione.h"
#include "snapshot/GruppiConfigurazione.h"
#include "startup/Form1.h"

ConfrontaConfigurazione::ConfrontaConfigurazione(Form1& finestra, Modulo1& link, Dialogs& dialogs,
                                                 QObject* parent)
    : OperazioneConfigurazione(finestra, link, dialogs, parent)
{
}

FinestraConfronto* ConfrontaConfigurazione::finestraConfronto() const
{
    return m_confronto;
}

void ConfrontaConfigurazione::esegui()
{
    const GuardiaOperazioni::Operazione operazione(m_link.guardia());
    // When the guard is not granted, nothing is done.
    if (!operazione)
        return;
    FotoConfigurazione file;
    QString percorso;
    if (!ApriConfigurazione::apri(m_dialogs, titolo(), m_link.ModelloDatalogger, &file, &percorso))
        return;

    GruppiConfigurazione gruppi(m_finestra, m_link, m_dialogs);
    FotoConfigurazione datalogger;
    if (!leggiDatalogger(gruppi, titolo(), QStringLiteral("Confronto non eseguito"),
                         QStringLiteral("Nel datalogger non è stato scritto nulla."), &datalogger))
        return;

    QStringList titoli;
    for (const GruppiConfigurazione::Gruppo& gruppo : gruppi.gruppi())
        titoli << gruppo.titolo;
    const QList<Differenze::Riga> righe = Differenze::confronta(
        file, datalogger, [&gruppi](const QString& nome) { return gruppi.gruppoDi(nome); });
    // An earlier comparison window is closed first. m_confronto is a QPointer, so a window the
    // user already closed leaves it null and is skipped.
    if (m_confronto)
        m_confronto->close();
    m_confronto = new FinestraConfronto(percorso, righe, titoli, &m_finestra);
    m_confronto->show();
    m_confronto->raise();
}
