#include "snapshot/SalvaConfigurazione.h"

#include "common/Dialogs.h"
#include "common/SettingsFields.h"
#include "link/Modulo1.h"
#include "snapshot/FotoConfigurazione.h"
#include "startup/ConnectionSteps.h"
#include "startup/SequenzaConnessione.h"

#include <QDir>
#include <QList>

namespace {

struct Lettura
{
    void (ConnectionSteps::*operazione)();
    QString cosa; // what is read, for the message when it fails
};

const QList<Lettura>& letture()
{
    static const QList<Lettura> elenco = {
        {&ConnectionSteps::leggi_nome, QStringLiteral("l'identificativo")},
        {&ConnectionSteps::leggidata, QStringLiteral("la data attuale")},
        {&ConnectionSteps::LeggiDataAllarme, QStringLiteral("la data start")},
        {&ConnectionSteps::Command2, QStringLiteral("i tempi di acquisizione")},
        {&ConnectionSteps::preacc, QStringLiteral("la preaccensione")},
        {&ConnectionSteps::leggicanali, QStringLiteral("il numero dei canali")},
        {&ConnectionSteps::LEGGI_GSM, QStringLiteral("gli allarmi SMS e telefonici")},
        {&ConnectionSteps::LeggiGPRS, QStringLiteral("i parametri GPRS")},
    };
    return elenco;
}

} // namespace

SalvaConfigurazione::SalvaConfigurazione(ConnectionSteps& principale, Modulo1& link,
                                         Dialogs& dialogs, QObject* parent)
    : QObject(parent), m_principale(principale), m_link(link), m_dialogs(dialogs)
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
    if (percorso.isEmpty() || !leggiTutto())
        return;

    const FotoConfigurazione foto =
        FotoConfigurazione::daFinestra(m_principale.finestra(), m_link.ModelloDatalogger);
    QStringList righe;
    QString errore;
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

bool SalvaConfigurazione::leggiTutto()
{
    for (const Lettura& lettura : letture()) {
        (m_principale.*lettura.operazione)();
        if (letturaFallita(lettura.cosa))
            return false;
    }
    // The two switches are read as the connection reads them.
    SequenzaConnessione interruttori(
        m_link, m_principale, [](const QString&) {}, [] { return false; });
    interruttori.leggiInterruttori(0);
    return !letturaFallita(QStringLiteral("l'ingresso ad eventi e l'acquisizione"));
}

bool SalvaConfigurazione::letturaFallita(const QString& cosa)
{
    if (!m_link.Interrotto() && !m_link.guardia().interrompere())
        return false;
    // A lost line is told once more by the end of the operation.
    m_dialogs.message(titolo(),
                      QStringLiteral("Configurazione non salvata: il datalogger non ha risposto "
                                     "leggendo %1. Nessun file è stato scritto.")
                          .arg(cosa),
                      Dialogs::Icon::Warning);
    return true;
}
