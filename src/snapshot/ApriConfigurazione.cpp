/*
 * Lets the user pick a configuration file, reads it whole as Latin-1 text and hands it to
 * FotoConfigurazione::leggi for the given model, which fills foto. Returns true only for an
 * accepted file. A cancelled choice returns false silently, while an unreadable or rejected file
 * returns false after a warning box. percorso receives the chosen path in every case, and is empty
 * on cancel.
 */
#include "snapshot/ApriConfigurazione.h"

#include "common/Dialogs.h"
#include "snapshot/FotoConfigurazione.h"

#include <QDir>
#include <QFile>

namespace {

// More lines than these make a box taller than the screen.
constexpr int ErroriMostrati = 15;

} // namespace

bool ApriConfigurazione::apri(Dialogs& dialogs, const QString& titolo, int modello,
                              FotoConfigurazione* foto, QString* percorso)
{
    Dialogs::OpenRequest richiesta;
    richiesta.title = titolo;
    // The dialog opens in the process's current folder.
    richiesta.folder = QDir::currentPath();
    richiesta.filter = QStringLiteral("Configurazioni di datalogger (*.vkc);;Tutti i file (*)");
    *percorso = dialogs.openFile(richiesta);
    if (percorso->isEmpty())
        return false;

    const QString nome = QDir::toNativeSeparators(*percorso);
    QFile file(*percorso);
    if (!file.open(QIODevice::ReadOnly)) {
        dialogs.message(
            titolo,
            QStringLiteral("Impossibile leggere il file\n%1\n%2").arg(nome, file.errorString()),
            Dialogs::Icon::Warning);
        return false;
    }
    const FotoConfigurazione::Esito esito =
        FotoConfigurazione::leggi(QString::fromLatin1(file.readAll()), modello, foto);
    if (esito.valido)
        return true;

    // At most ErroriMostrati lines are listed: 20 errors show 15 lines and a last line counting
    // the other 5.
    QStringList righe = esito.errori.mid(0, ErroriMostrati);
    if (esito.errori.size() > ErroriMostrati)
        righe << QStringLiteral("… e altri %1 errori.").arg(esito.errori.size() - ErroriMostrati);
    dialogs.message(titolo,
                    QStringLiteral("Il file\n%1\nnon è stato accettato: nulla è stato inviato al "
                                   "datalogger.\n\n%2")
                        .arg(nome, righe.join(QLatin1Char('\n'))),
                    Dialogs::Icon::Warning);
    return false;
}
