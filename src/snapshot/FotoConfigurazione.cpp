/*
 * Writes and reads the snapshot text format. voci() is the one list of settings and their order
 * for given channel counts. Both daValori and leggi first derive the counts from the MUX_ settings
 * and then walk voci() with them, so a snapshot's values follow that order. leggi stops at the
 * first header fault, but checks every setting for presence, kind and repetition and gathers all
 * their faults; it hands out the snapshot only when no fault was found.
 */
#include "snapshot/FotoConfigurazione.h"

#include "common/Datalogger.h"
#include <QHash>
#include <QRegularExpression>

#include <functional>

namespace {

const QString Intestazione = QStringLiteral("[vkdesk-configurazione]");
const QString Impostazioni = QStringLiteral("[impostazioni]");
const QString Fine = QStringLiteral("[fine]");
const QString ChiaveVersione = QStringLiteral("versione");
const QString ChiaveModello = QStringLiteral("modello");

// A channel count as the file holds it: 0 when it is none.
int conta(const QString& valore)
{
    // Example: " 5 " gives 5, while "x", "-1" or a value above Datalogger::CanaliPerMux give 0, so
    // a bad count adds no channel settings.
    bool intero = false;
    const int n = valore.trimmed().toInt(&intero);
    return intero && n >= 0 && n <= Datalogger::CanaliPerMux ? n : 0;
}

FotoConfigurazione::Canali canaliDa(const std::function<QString(const QString&)>& valore)
{
    // The lookup is passed in so that the same rule serves a hash of read lines and a finished
    // snapshot; it reads MUX_0 to MUX_3.
    FotoConfigurazione::Canali canali{};
    for (int m = 0; m < FotoConfigurazione::NumeroMux; ++m)
        canali[m] = conta(valore(QStringLiteral("MUX_%1").arg(m)));
    return canali;
}

// Blanks may lead (a signed text form); the decimal separator is a point.
const QRegularExpression FormaNumero(QStringLiteral("^ *-?[0-9]+(\\.[0-9]+)?$"));

// The name of a setting of a channel, with the channel's number.
const QRegularExpression SettaggioCanale(
    QStringLiteral("^(?:Sensori_An|Allarmi_An)\\.(?:NomeCanali|AllarmeAttivo|C[ABCD])_([0-9]+)$"));

// Returns the fault as text, or an empty string when the value is accepted. Testo takes anything
// and Campo refuses only a comma. Numero and Canali must match FormaNumero, and Canali must also
// be a whole number from 0 to CanaliPerMux.
QString controllaValore(const FotoConfigurazione::Voce& voce, const QString& valore)
{
    if (voce.tipo == FotoConfigurazione::Tipo::Testo)
        return QString();
    if (voce.tipo == FotoConfigurazione::Tipo::Campo)
        return valore.contains(QLatin1Char(','))
                   ? QStringLiteral("una virgola chiuderebbe il campo prima del tempo (\"%1\")")
                         .arg(valore)
                   : QString();
    // The comma is tested before the pattern, so "1,5" gets the message about the decimal
    // separator rather than a plain "not a number".
    if (valore.contains(QLatin1Char(',')))
        return QStringLiteral("il decimale va scritto con il punto, non con la virgola (\"%1\")")
            .arg(valore);
    if (!FormaNumero.match(valore).hasMatch())
        return QStringLiteral("non è un numero (\"%1\")").arg(valore);
    if (voce.tipo == FotoConfigurazione::Tipo::Canali) {
        bool intero = false;
        // FormaNumero accepts "3.0" but toInt fails on it, so a count with a decimal part is
        // refused here.
        const int canali = valore.trimmed().toInt(&intero);
        if (!intero || canali < 0 || canali > Datalogger::CanaliPerMux)
            return QStringLiteral("i canali vanno da 0 a %1 (\"%2\")")
                .arg(Datalogger::CanaliPerMux)
                .arg(valore);
    }
    return QString();
}

} // namespace

QString FotoConfigurazione::nomeCanale(const QString& finestra, const QString& casella, int canale)
{
    return finestra + QLatin1Char('.') + casella + QLatin1Char('_') + QString::number(canale);
}

QList<FotoConfigurazione::Voce> FotoConfigurazione::voci(const Canali& canali)
{
    using T = FotoConfigurazione::Tipo;
    QList<Voce> v;
    auto serie = [&v](const QString& base, int quante, T tipo) {
        for (int i = 0; i < quante; ++i)
            v.append({base + QLatin1Char('_') + QString::number(i), tipo});
    };
    // Each box of a window's row, for every channel in use.
    auto perCanale = [&v, &canali](const QString& finestra, const QStringList& caselle, T tipo) {
        // The loops run box first, then multiplexer, then channel, so every NomeCanali comes
        // before any CA. Example: counts {2,0,1,0} give NomeCanali_0, NomeCanali_1, NomeCanali_32,
        // then CA_0 and so on.
        for (const QString& casella : caselle)
            for (int m = 0; m < NumeroMux; ++m)
                for (int p = 0; p < canali[m]; ++p)
                    v.append(
                        {nomeCanale(finestra, casella, Datalogger::CanaliPerMux * m + p), tipo});
    };
    // This sequence is the file's order; changing it changes every written file and the order that
    // daValori and leggi produce.
    v.append({QStringLiteral("Nome_Centralina"), T::Testo});
    serie(QStringLiteral("data"), 5, T::Numero);
    serie(QStringLiteral("data_allarme"), 5, T::Numero);
    serie(QStringLiteral("conversione"), 3, T::Numero);
    v.append({QStringLiteral("preaccensione"), T::Numero});
    serie(QStringLiteral("MUX"), NumeroMux, T::Canali);
    perCanale(QStringLiteral("Sensori_An"), {"NomeCanali", "CA", "CB", "CC", "CD"}, T::Campo);
    perCanale(QStringLiteral("Allarmi_An"), {"AllarmeAttivo", "CA", "CB"}, T::Campo);
    serie(QStringLiteral("Allarmi_An.SMS_PERSONALIZZATO"), 5, T::Campo);
    v.append({QStringLiteral("NUMERO_ALLARMI_SMS"), T::Numero});
    serie(QStringLiteral("NUMERO_ALLARME_SMS"), 10, T::Testo);
    v.append({QStringLiteral("NUMERO_ALLARME_TELEFONO"), T::Testo});
    v.append({QStringLiteral("Abilita_SMS"), T::Numero});
    v.append({QStringLiteral("Abilita_Telefono"), T::Numero});
    serie(QStringLiteral("GPRS"), 10, T::Testo);
    v.append({QStringLiteral("mmpioggia"), T::Campo});
    v.append({QStringLiteral("PLUVIOMETRO"), T::Numero});
    v.append({QStringLiteral("data_logging"), T::Numero});
    return v;
}

FotoConfigurazione FotoConfigurazione::daValori(int modello, const QHash<QString, QString>& valori)
{
    FotoConfigurazione foto;
    foto.modello = modello;
    const Canali canali = canaliDa([&valori](const QString& nome) { return valori.value(nome); });
    for (const Voce& voce : voci(canali))
        if (valori.contains(voce.nome))
            foto.valori.append({voce.nome, valori.value(voce.nome)});
    return foto;
}

bool FotoConfigurazione::righe(QStringList* righe, QString* errore) const
{
    QStringList testo = {Intestazione,
                         ChiaveVersione + QLatin1Char('=') + QString::number(Versione),
                         ChiaveModello + QLatin1Char('=') + QString::number(modello), Impostazioni};
    for (const auto& [nome, valore] : valori) {
        // Values are written as they stand. Only a line break is refused, because the reader
        // splits lines at '\n'.
        if (valore.contains(QLatin1Char('\r')) || valore.contains(QLatin1Char('\n'))) {
            *errore = QStringLiteral("%1: il valore va a capo e non si può salvare in una riga")
                          .arg(nome);
            return false;
        }
        // No escaping is needed for '=', because the reader splits at the first '=' only.
        testo.append(nome + QLatin1Char('=') + valore);
    }
    // *righe is replaced only when every value passed.
    testo.append(Fine);
    *righe = testo;
    return true;
}

FotoConfigurazione::Esito FotoConfigurazione::leggi(const QString& testo, int modelloAtteso,
                                                    FotoConfigurazione* foto)
{
    Esito esito;
    // Splitting at '\n' and dropping a trailing '\r' accepts both LF and CR LF text.
    QStringList righe = testo.split(QLatin1Char('\n'));
    for (QString& riga : righe)
        if (riga.endsWith(QLatin1Char('\r')))
            riga.chop(1);
    // Trailing blank lines are dropped, so a final newline does not hide the end marker.
    while (!righe.isEmpty() && righe.constLast().isEmpty())
        righe.removeLast();

    if (righe.isEmpty() || righe.constFirst() != Intestazione) {
        esito.errori.append(QStringLiteral("Il file non è una configurazione di datalogger."));
        return esito;
    }
    // A missing end marker is recorded, but reading goes on so the file's other faults are listed
    // too.
    if (righe.constLast() != Fine)
        esito.errori.append(
            QStringLiteral("Il file è incompleto: manca la riga finale %1.").arg(Fine));

    // The header: "name=value" lines up to the settings' section.
    QHash<QString, QString> testata;
    // i is shared with the settings loop: after this loop it rests on [impostazioni], or at the
    // end when that line is absent.
    qsizetype i = 1;
    for (; i < righe.size() && righe.at(i) != Impostazioni; ++i) {
        const qsizetype uguale = righe.at(i).indexOf(QLatin1Char('='));
        // A header line with no '=', or with '=' first, is reported. A repeated header key keeps
        // its last value, since QHash::insert replaces.
        if (uguale > 0)
            testata.insert(righe.at(i).left(uguale), righe.at(i).mid(uguale + 1));
        else
            esito.errori.append(
                QStringLiteral("Riga %1 non valida: \"%2\"").arg(i + 1).arg(righe.at(i)));
    }
    bool numero = false;
    const int versione = testata.value(ChiaveVersione).toInt(&numero);
    // Each header fault from here on ends reading at once; the settings cannot be judged without a
    // known version and model.
    if (!numero || versione < 1) {
        esito.errori.append(QStringLiteral("Versione del formato mancante o non valida."));
        return esito;
    }
    if (versione > Versione) {
        esito.errori.append(
            QStringLiteral("Il file è di una versione più recente del formato (%1): "
                           "questo programma legge fino alla versione %2.")
                .arg(versione)
                .arg(Versione));
        return esito;
    }
    const int modello = testata.value(ChiaveModello).toInt(&numero);
    if (!numero) {
        esito.errori.append(QStringLiteral("Modello del datalogger mancante o non valido."));
        return esito;
    }
    if (modello != modelloAtteso) {
        esito.errori.append(QStringLiteral("Il file è di un altro modello di datalogger (%1, "
                                           "collegato %2).")
                                .arg(modello)
                                .arg(modelloAtteso));
        return esito;
    }

    // The settings: each known once, each value of its kind.
    QHash<QString, QString> letti;
    // With [impostazioni] absent, i starts past the end, no setting is read, and every setting is
    // then reported missing.
    for (++i; i < righe.size() && righe.at(i) != Fine; ++i) {
        const QString& riga = righe.at(i);
        const qsizetype uguale = riga.indexOf(QLatin1Char('='));
        if (uguale <= 0) {
            esito.errori.append(QStringLiteral("Riga %1 non valida: \"%2\"").arg(i + 1).arg(riga));
            continue;
        }
        const QString nome = riga.left(uguale);
        // A repeat is reported, and its later value replaces the earlier one as the value that
        // gets checked.
        if (letti.contains(nome))
            esito.errori.append(QStringLiteral("%1: impostazione ripetuta").arg(nome));
        letti.insert(nome, riga.mid(uguale + 1));
    }
    FotoConfigurazione lettura;
    lettura.modello = modello;
    // The counts come from the read values before any check, so a refused count gives 0 channels
    // and its channels' lines end up among the leftovers below.
    const Canali canali = canaliDa([&letti](const QString& nome) { return letti.value(nome); });
    for (const Voce& voce : voci(canali)) {
        if (!letti.contains(voce.nome)) {
            esito.errori.append(QStringLiteral("%1: impostazione mancante").arg(voce.nome));
            continue;
        }
        // take removes each known setting, so what stays in letti afterwards is exactly the set of
        // names voci() does not list.
        const QString valore = letti.take(voce.nome);
        const QString errore = controllaValore(voce, valore);
        if (!errore.isEmpty())
            esito.errori.append(voce.nome + QStringLiteral(": ") + errore);
        // A value that failed its check is still stored; this is harmless because lettura is
        // handed out only when there is no fault.
        lettura.valori.append({voce.nome, valore});
    }
    QStringList sconosciute = letti.keys();
    sconosciute.sort();
    for (const QString& nome : sconosciute) {
        // A channel's setting whose count was refused is neither known nor
        // unknown: the count's own error says it all.
        const QRegularExpressionMatch canale = SettaggioCanale.match(nome);
        if (canale.hasMatch()) {
            // Example: Allarmi_An.CA_35 belongs to multiplexer 35 / 16 = 2; when MUX_2 is refused
            // or missing, the line is skipped rather than called unknown. A channel beyond a valid
            // count, or one whose multiplexer index is 4 or more, is still reported unknown.
            const int m = canale.captured(1).toInt() / Datalogger::CanaliPerMux;
            if (m < NumeroMux && !controllaValore({QStringLiteral("MUX_%1").arg(m), Tipo::Canali},
                                                  lettura.valore(QStringLiteral("MUX_%1").arg(m)))
                                      .isEmpty())
                continue;
        }
        esito.errori.append(QStringLiteral("%1: impostazione sconosciuta").arg(nome));
    }

    // foto is written only after a fully valid read, and it may be null when the caller just
    // checks a file.
    esito.valido = esito.errori.isEmpty();
    if (esito.valido && foto)
        *foto = lettura;
    return esito;
}

bool FotoConfigurazione::contiene(const QString& nome) const
{
    for (const auto& voce : valori)
        if (voce.first == nome)
            return true;
    return false;
}

FotoConfigurazione::Canali FotoConfigurazione::canali() const
{
    return canaliDa([this](const QString& nome) { return valore(nome); });
}

// Returns the first match, or a null QString when the name is absent, which conta then turns into
// 0 for a count.
QString FotoConfigurazione::valore(const QString& nome) const
{
    for (const auto& [chiave, valore] : valori)
        if (chiave == nome)
            return valore;
    return QString();
}
