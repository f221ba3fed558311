/*
 * Keeps the advanced-controls switch. The constructor reads its state from opzioni.ini, imposta
 * changes it, shows or hides the governed controls and rewrites the file, and governa adds
 * controls that follow the switch from then on.
 */
#include "common/FunzioniAvanzate.h"

#include "common/SettingsFields.h"

#include <QDir>
#include <QWidget>

namespace {

const QString Chiave = QStringLiteral("FunzioniAvanzate=");

} // namespace

FunzioniAvanzate::FunzioniAvanzate(const QString& cartellaProgramma, QObject* parent)
    : QObject(parent), m_cartella(cartellaProgramma)
{
    const std::optional<QString> testo = SettingsFields::readText(fileOpzioni());
    if (!testo)
        return;
    // The last line that sets the key decides.
    for (const QString& riga : testo->split(QLatin1Char('\n'))) {
        // Trimming also drops a CR, so a file with Windows line ends still matches exactly
        // "FunzioniAvanzate=1". A value such as "01" or "1 x" turns the switch off.
        const QString pulita = riga.trimmed();
        if (pulita.startsWith(Chiave))
            m_attive = pulita == Chiave + QLatin1Char('1');
    }
}

QString FunzioniAvanzate::fileOpzioni() const
{
    return QDir(m_cartella).filePath(QStringLiteral("opzioni.ini"));
}

bool FunzioniAvanzate::imposta(bool attive, QString* errore)
{
    if (attive != m_attive) {
        m_attive = attive;
        for (QWidget* controllo : std::as_const(m_controlli))
            applica(controllo);
        emit cambiate(m_attive);
    }
    // Written even when the state did not change; the file then holds only this one line.
    return SettingsFields::writeFile(fileOpzioni(), {Chiave + QLatin1Char(m_attive ? '1' : '0')},
                                     errore);
}

void FunzioniAvanzate::governa(const QList<QWidget*>& controlli)
{
    // Drops entries whose controls were destroyed, which QPointer has turned null.
    m_controlli.removeAll(nullptr);
    for (QWidget* controllo : controlli) {
        m_controlli.append(controllo);
        applica(controllo);
    }
}

void FunzioniAvanzate::applica(QWidget* controllo) const
{
    if (controllo)
        controllo->setVisible(m_attive);
}
