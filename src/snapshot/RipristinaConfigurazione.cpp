/*
 * Restores a snapshot file into the logger in two steps. esegui opens the file, reads the whole
 * logger through fresh groups, and shows the differing settings that a write can change in a
 * restore window. The window's request calls ripristina, which asks once, writes the ticked groups
 * (erasing groups first), reads each one back and passes the results to riferisci. The groups, the
 * target snapshot and the rows persist between these calls, so the window's button acts on the
 * comparison made when the window opened.
 */
#include "snapshot/RipristinaConfigurazione.h"

#include "common/Dialogs.h"
#include "link/Modulo1.h"
#include "snapshot/ApriConfigurazione.h"
#include "snapshot/Avanzamento.h"
#include "snapshot/FinestraRipristino.h"
#include "snapshot/GruppiConfigurazione.h"
#include "snapshot/LetturaConfigurazione.h"
#include "startup/Form1.h"

#include <QPushButton>

#include <algorithm>

RipristinaConfigurazione::RipristinaConfigurazione(Form1& finestra, Modulo1& link, Dialogs& dialogs,
                                                   QObject* parent)
    : OperazioneConfigurazione(finestra, link, dialogs, parent)
{
}

// m_ripristino is a QPointer, so it is already null if the window was destroyed, and deleting it
// then does nothing.
RipristinaConfigurazione::~RipristinaConfigurazione()
{
    // The window's operations refer to the groups.
    delete m_ripristino;
}

FinestraRipristino* RipristinaConfigurazione::finestraRipristino() const
{
    return m_ripristino;
}

void RipristinaConfigurazione::esegui()
{
    // When the guard refuses the operation, no file is opened and nothing is read.
    const GuardiaOperazioni::Operazione operazione(m_link.guardia());
    if (!operazione)
        return;
    FotoConfigurazione file;
    QString percorso;
    if (!ApriConfigurazione::apri(m_dialogs, titolo(), m_link.ModelloDatalogger, &file, &percorso))
        return;

    // The previous window is closed before its groups are replaced on the next line.
    if (m_ripristino)
        m_ripristino->close();
    m_gruppi = std::make_unique<GruppiConfigurazione>(m_finestra, m_link, m_dialogs);
    FotoConfigurazione datalogger;
    if (!leggiDatalogger(*m_gruppi, titolo(), QStringLiteral("Ripristino non eseguito"),
                         QStringLiteral("Nel datalogger non è stato scritto nulla."), &datalogger))
        return;

    // Logger values go in first and the file's go over them, because insert overwrites. A setting
    // in both takes the file's value, and one only in the logger keeps its own, so each write has
    // a full set of boxes. E.g. logger a=1, b=2 and file a=5 give a=5, b=2.
    QHash<QString, QString> obiettivo;
    for (const auto& [nome, valore] : datalogger.valori)
        obiettivo.insert(nome, valore);
    for (const auto& [nome, valore] : file.valori)
        obiettivo.insert(nome, valore);
    m_obiettivo = FotoConfigurazione::daValori(m_link.ModelloDatalogger, obiettivo);

    // Only what a write can bring to the file's value: a setting the file
    // holds, of a group that is written back.
    const QList<GruppiConfigurazione::Gruppo>& gruppi = m_gruppi->gruppi();
    QStringList titoli;
    for (const GruppiConfigurazione::Gruppo& gruppo : gruppi)
        titoli << gruppo.titolo;
    m_righe.clear();
    QList<FinestraRipristino::Scelta> scelte;
    for (const Differenze::Riga& riga : Differenze::confronta(
             file, datalogger, [this](const QString& nome) { return m_gruppi->gruppoDi(nome); })) {
        if (!riga.diversa() || !riga.nelFile || riga.gruppo < 0 || !gruppi[riga.gruppo].scrivi)
            continue;
        m_righe.append(riga);
        // Each group gets one choice, added at its first kept row in comparison order, with
        // whether its write erases the memory.
        if (std::none_of(scelte.cbegin(), scelte.cend(),
                         [&riga](const auto& s) { return s.gruppo == riga.gruppo; }))
            scelte.append(
                {riga.gruppo, gruppi[riga.gruppo].titolo, gruppi[riga.gruppo].azzeraMemoria});
    }
    if (m_righe.isEmpty()) {
        m_dialogs.message(titolo(),
                          QStringLiteral("Il datalogger ha già tutte le impostazioni del file: "
                                         "non c'è nulla da ripristinare."),
                          Dialogs::Icon::Information);
        return;
    }
    // The window is parented to the main window and held in a QPointer, so finestraRipristino()
    // returns null once the window is destroyed.
    m_ripristino = new FinestraRipristino(percorso, m_righe, titoli, scelte, &m_finestra);
    connect(m_ripristino, &FinestraRipristino::ripristinoRichiesto, this,
            &RipristinaConfigurazione::ripristina);
    m_ripristino->show();
    m_ripristino->raise();
}

void RipristinaConfigurazione::ripristina()
{
    // Ignores a request with no window or no groups left.
    if (!m_ripristino || !m_gruppi)
        return;
    const GuardiaOperazioni::Operazione operazione(m_link.guardia());
    if (!operazione)
        return;
    const QList<GruppiConfigurazione::Gruppo>& gruppi = m_gruppi->gruppi();
    const QList<int> scelti = m_ripristino->scelti();
    if (scelti.isEmpty()) {
        m_dialogs.message(titolo(),
                          QStringLiteral("Nessun gruppo scelto: nel datalogger non è stato "
                                         "scritto nulla."),
                          Dialogs::Icon::Information);
        return;
    }
    QStringList elenco;
    for (int g : scelti)
        elenco << QStringLiteral("- ") + gruppi[g].titolo;
    if (m_dialogs.message(titolo(),
                          QStringLiteral("Scrivere nel datalogger i valori del file per:\n%1")
                              .arg(elenco.join(QLatin1Char('\n'))),
                          Dialogs::Icon::Question, Dialogs::Buttons::YesNo,
                          Dialogs::Answer::No) != Dialogs::Answer::Yes)
        return;

    // The channel counts go first: their write erases the memory and asks
    // again, before anything else has changed, and decides which channels'
    // properties and alarms the later groups write.
    QList<int> ordine = scelti;
    // Moves erasing groups to the front and keeps the user's order within each part: ticked
    // [2,0,3] with only 3 erasing becomes [3,2,0].
    std::stable_partition(ordine.begin(), ordine.end(),
                          [&gruppi](int g) { return gruppi[g].azzeraMemoria; });
    QHash<QString, QString> riletti;
    const Scrittura scrittura = scrivi(ordine, &riletti);
    // Gets the ticked list rather than the order, to tell unticked rows from ticked groups that
    // were never reached.
    riferisci(scelti, scrittura, riletti);
}

RipristinaConfigurazione::Scrittura
RipristinaConfigurazione::scrivi(const QList<int>& ordine, QHash<QString, QString>* riletti)
{
    const QList<GruppiConfigurazione::Gruppo>& gruppi = m_gruppi->gruppi();
    Scrittura scrittura;
    const std::unique_ptr<Avanzamento> avanzamento = apriAvanzamento(titolo());
    // A cancel at step i leaves group i and the ones after it unwritten and out of scritti.
    avanzamento->inizia(ordine.size());
    for (int i = 0; i < ordine.size(); ++i) {
        const GruppiConfigurazione::Gruppo& gruppo = gruppi[ordine[i]];
        if (!avanzamento->passo(i, QStringLiteral("Scrittura: ") + gruppo.cosa)) {
            scrittura.annullata = true;
            break;
        }
        gruppo.scrivi(m_obiettivo);
        // Read back whatever the write did: a write that refused its values
        // (or was not confirmed) must not pass for done.
        gruppo.leggi();
        // Recorded as written before the silence check, so a group whose read-back went unanswered
        // counts as written but has no reread values.
        scrittura.scritti << ordine[i];
        if (LetturaConfigurazione::senzaRisposta(m_link)) {
            scrittura.silenzio = gruppo.cosa;
            break;
        }
        gruppo.raccogli(*riletti);
    }
    return scrittura;
}

void RipristinaConfigurazione::riferisci(const QList<int>& scelti, const Scrittura& scrittura,
                                         const QHash<QString, QString>& riletti)
{
    int riuscite = 0;
    int mancate = 0;
    // Each row gets one verdict, checked in this order: not ticked, ticked but not written,
    // written but not reread, reread equal to the file, or reread different. Only unticked rows
    // count neither way.
    for (int r = 0; r < m_righe.size(); ++r) {
        const Differenze::Riga& riga = m_righe[r];
        if (!scelti.contains(riga.gruppo)) {
            m_ripristino->mostraEsito(r, QStringLiteral("non scelta"), true);
            continue;
        }
        if (!scrittura.scritti.contains(riga.gruppo)) {
            m_ripristino->mostraEsito(r, QStringLiteral("non scritta"), false);
            ++mancate;
            continue;
        }
        // A written setting missing from the reread values is reported as unconfirmed when a
        // silence occurred; otherwise its group's read-back did not fill it, and it is reported as
        // a channel not in use.
        if (!riletti.contains(riga.nome)) {
            m_ripristino->mostraEsito(
                r,
                scrittura.silenzio.isEmpty()
                    ? QStringLiteral("NON ripristinata: canale non in uso")
                    : QStringLiteral("NON confermata: il datalogger non ha risposto"),
                false);
            ++mancate;
        } else if (riletti.value(riga.nome) == riga.file) {
            m_ripristino->mostraEsito(r, QStringLiteral("ripristinata"), true);
            ++riuscite;
        } else {
            m_ripristino->mostraEsito(r,
                                      QStringLiteral("NON ripristinata: il datalogger ha \"%1\"")
                                          .arg(riletti.value(riga.nome)),
                                      false);
            ++mancate;
        }
    }

    // E.g. 4 restored and 1 failed give "1 su 5"; 4 restored and none failed give the success text
    // with 4.
    QString testo = mancate == 0
                        ? QStringLiteral("Ripristino eseguito: il datalogger ha ora il valore del "
                                         "file in tutte le %1 impostazioni scritte.")
                              .arg(riuscite)
                        : QStringLiteral("Ripristino incompleto: %1 su %2 impostazioni scritte non "
                                         "hanno nel datalogger il valore del file (colonna "
                                         "Esito).")
                              .arg(mancate)
                              .arg(riuscite + mancate);
    // scrivi stops at the first silence or cancel, so at most one of these lines is added.
    if (!scrittura.silenzio.isEmpty())
        testo += QStringLiteral("\nIl datalogger non ha risposto rileggendo %1: i gruppi "
                                "seguenti non sono stati scritti.")
                     .arg(scrittura.silenzio);
    else if (scrittura.annullata)
        testo += QStringLiteral("\nRipristino annullato: i gruppi non ancora scritti sono "
                                "rimasti come erano.");
    m_ripristino->mostraRiepilogo(testo);
    // The logger changed: a further restore starts from a fresh comparison.
    m_ripristino->pulsanteRipristina()->setEnabled(false);
    m_dialogs.message(titolo(), testo,
                      mancate == 0 ? Dialogs::Icon::Information : Dialogs::Icon::Warning);
}
