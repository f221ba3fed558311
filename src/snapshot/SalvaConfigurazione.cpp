/*
 * Saves the logger's settings to a snapshot file. Once the guard admits the operation, the user
 * picks a path, every group is read into a snapshot, and the snapshot's lines are written there.
 * The path is asked for before anything is read, so a cancelled dialog sends nothing to the
 * logger. A failure to build the lines or to write the file is reported with the path and the
 * error.
 */
#include "snapshot/SalvaConfigurazione.h"

#include "common/Dialogs.h"
#include "common/SettingsFields.h"
#include "link/Modulo1.h"
#include "snapshot/FotoConfigurazione.h"
#include "snapshot/GruppiConfigurazione.h"

#include <QDir>

SalvaConfigurazione::SalvaConfigurazione(Form1& finestra, Modulo1& link, Dialogs& dialogs,
                                         QObject* parent)
    : OperazioneConfigurazione(finestra, link, dialogs, parent)
{
}

void SalvaConfigurazione::esegui()
{
    const GuardiaOperazioni::Operazione operazione(m_link.guardia());
    if (!operazione)
        return;
    Dialogs::SaveRequest richiesta;
    richiesta.title = titolo();
    richiesta.folder = QDir::currentPath();
    richiesta.proposedName = QStringLiteral("configurazione.vkc");
    richiesta.filter = QStringLiteral("Configurazioni di datalogger (*.vkc)");
    richiesta.defaultSuffix = QStringLiteral("vkc");
    const QString percorso = m_dialogs.saveFile(richiesta);
    if (percorso.isEmpty())
        return;

    // The groups, and the property windows they build, exist only for this save.
    GruppiConfigurazione gruppi(m_finestra, m_link, m_dialogs);
    FotoConfigurazione foto;
    if (!leggiDatalogger(gruppi, titolo(), QStringLiteral("Configurazione non salvata"),
                         QStringLiteral("Nessun file è stato scritto."), &foto))
        return;

    QStringList righe;
    QString errore;
    // The lines are built first, so a snapshot that cannot become lines writes no file; the same
    // error string serves both steps.
    if (!foto.righe(&righe, &errore) || !SettingsFields::writeFile(percorso, righe, &errore)) {
        m_dialogs.message(titolo(),
                          QStringLiteral("Configurazione non salvata.\n%1\n%2")
                              .arg(QDir::toNativeSeparators(percorso), errore),
                          Dialogs::Icon::Warning);
        return;
    }
    m_dialogs.message(
        titolo(),
        QStringLiteral("Configurazione salvata in\n%1").arg(QDir::toNativeSeparators(percorso)),
        Dialogs::Icon::Information);
}
