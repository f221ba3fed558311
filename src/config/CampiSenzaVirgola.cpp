/*
 * Collects named texts and checks them in the order they were added, stopping at the first bad
 * field with one warning box. Within a field the comma test runs before the character test.
 */
#include "config/CampiSenzaVirgola.h"

#include "common/Dialogs.h"

void CampiSenzaVirgola::aggiungi(const QString& nome, const QString& testo)
{
    m_campi.append(Campo{nome, testo});
}

bool CampiSenzaVirgola::controlla(Dialogs& dialogs) const
{
    for (const Campo& campo : m_campi) {
        if (campo.testo.contains(QLatin1Char(','))) {
            dialogs.message(QStringLiteral("Attenzione"), messaggio(campo.nome),
                            Dialogs::Icon::Warning);
            return false;
        }
        // The logger takes one byte a character: anything beyond that code
        // page would reach it as "?".
        for (const QChar c : campo.testo) {
            // 0xFF is the last code one Latin-1 byte can carry; e.g. "€" fails here while "é"
            // passes.
            if (c.unicode() > 0xFF) {
                dialogs.message(QStringLiteral("Attenzione"), messaggioCarattere(campo.nome, c),
                                Dialogs::Icon::Warning);
                return false;
            }
        }
    }
    return true;
}

QString CampiSenzaVirgola::messaggioCarattere(const QString& nome, QChar carattere)
{
    // QString(carattere) puts the offending character itself in the message for the user to find.
    return QStringLiteral("Il campo %1 contiene il carattere \"%2\", che il datalogger non può "
                          "ricevere.\nSostituiscilo e riprova; non è stato inviato nulla.")
        .arg(nome, QString(carattere));
}

QString CampiSenzaVirgola::messaggio(const QString& nome)
{
    return QStringLiteral("Il campo %1 contiene una virgola: il datalogger la prenderebbe per la "
                          "fine del campo.\nTogli la virgola e riprova; non è stato inviato nulla.")
        .arg(nome);
}
