/*
 * Holds what the configuration operations share: opening a progress window that is announced
 * through a signal, and reading every group into a snapshot. A full read either yields a snapshot
 * built for the logger's model, or tells the user in one message what was not done, why, and what
 * follows from it. A silent logger gets a warning naming the setting being read; a cancel gets an
 * information message.
 */
#include "snapshot/OperazioneConfigurazione.h"

#include "common/Dialogs.h"
#include "link/Modulo1.h"
#include "snapshot/Avanzamento.h"
#include "snapshot/FotoConfigurazione.h"
#include "snapshot/LetturaConfigurazione.h"
#include "startup/Form1.h"

OperazioneConfigurazione::OperazioneConfigurazione(Form1& finestra, Modulo1& link, Dialogs& dialogs,
                                                   QObject* parent)
    : QObject(parent), m_finestra(finestra), m_link(link), m_dialogs(dialogs)
{
}

std::unique_ptr<Avanzamento> OperazioneConfigurazione::apriAvanzamento(const QString& titolo)
{
    // The window has the main window as parent but is owned by the returned pointer, so it is
    // destroyed when the caller's pointer goes out of scope.
    auto avanzamento = std::make_unique<Avanzamento>(titolo, &m_finestra);
    emit avanzamentoAperto(avanzamento.get());
    return avanzamento;
}

bool OperazioneConfigurazione::leggiDatalogger(GruppiConfigurazione& gruppi, const QString& titolo,
                                               const QString& nonFatto, const QString& conseguenza,
                                               FotoConfigurazione* foto)
{
    const std::unique_ptr<Avanzamento> avanzamento = apriAvanzamento(titolo);
    LetturaConfigurazione lettura(gruppi, m_link, *avanzamento);
    QHash<QString, QString> valori;
    switch (lettura.leggiTutto(&valori)) {
    case LetturaConfigurazione::Esito::Completa:
        *foto = FotoConfigurazione::daValori(m_link.ModelloDatalogger, valori);
        return true;
    case LetturaConfigurazione::Esito::Silenzio:
        // A lost line is told once more by the end of the operation.
        m_dialogs.message(titolo,
                          QStringLiteral("%1: il datalogger non ha risposto leggendo %2. %3")
                              .arg(nonFatto, lettura.mancata(), conseguenza),
                          Dialogs::Icon::Warning);
        return false;
    case LetturaConfigurazione::Esito::Annullata:
        m_dialogs.message(titolo,
                          QStringLiteral("%1: lettura annullata. %2").arg(nonFatto, conseguenza),
                          Dialogs::Icon::Information);
        return false;
    }
    return false;
}
