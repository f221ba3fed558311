/*
 * Splits the logger's settings into groups, each tied to existing read and write routines of the
 * main window or of a private pair of channel windows. A group knows which setting names it holds
 * (contiene) and how to ask the logger for them (leggi). It also knows how to copy the boxes'
 * current text into a hash (raccogli) and, when it can be written, how to put a snapshot's values
 * into the boxes and send them (scrivi). Callers run leggi then raccogli to build a snapshot, and
 * scrivi to restore one; gruppoDi maps a name to its index in m_gruppi.
 */
#include "snapshot/GruppiConfigurazione.h"

#include "common/Datalogger.h"
#include "config/Allarmi_An.h"
#include "config/CanaliMux.h"
#include "config/GsmGprs.h"
#include "config/IdentitaData.h"
#include "config/ParametriInterni.h"
#include "config/ReplyFields.h"
#include "config/Sensori_An.h"
#include "config/TempiAcquisizione.h"
#include "snapshot/FotoConfigurazione.h"
#include "startup/Form1.h"
#include "startup/SequenzaConnessione.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

// Example: ("GPRS", 3) gives GPRS_0, GPRS_1 and GPRS_2, the same names FotoConfigurazione::voci
// builds.
QStringList serie(const QString& base, int quante)
{
    QStringList nomi;
    for (int i = 0; i < quante; ++i)
        nomi << base + QLatin1Char('_') + QString::number(i);
    return nomi;
}

// A box's value as the file keeps it: a text box's text; a switch as 0
// clear, 1 ticked, 2 grey.
QString valoreCasella(const QWidget* finestra, const QString& nome)
{
    // Boxes are found by object name anywhere under the window, with a line edit tried before a
    // check box; a name matching neither gives an empty string.
    if (const auto* casella = finestra->findChild<QLineEdit*>(nome))
        return casella->text();
    if (const auto* interruttore = finestra->findChild<QCheckBox*>(nome)) {
        switch (interruttore->checkState()) {
        case Qt::Checked:
            return QStringLiteral("1");
        case Qt::PartiallyChecked:
            return QStringLiteral("2");
        default:
            return QStringLiteral("0");
        }
    }
    return QString();
}

void impostaCasella(QWidget* finestra, const QString& nome, const QString& valore)
{
    // A name matching no box is ignored. For a switch, any value other than "1" or "2" after
    // trimming clears it.
    if (auto* casella = finestra->findChild<QLineEdit*>(nome))
        ReplyFields::setWhole(casella, valore);
    else if (auto* interruttore = finestra->findChild<QCheckBox*>(nome))
        interruttore->setCheckState(valore.trimmed() == QLatin1String("1")   ? Qt::Checked
                                    : valore.trimmed() == QLatin1String("2") ? Qt::PartiallyChecked
                                                                             : Qt::Unchecked);
}

// The boxes of a property window's row, each with its name in the file.
template <std::size_t N>
using Colonne = QList<std::pair<QString, const std::array<QLineEdit*, N>*>>;

// Whether `nome` ("Sensori_An.CA_17") is one of the window's boxes of a
// channel of multiplexer m.
template <std::size_t N>
bool diMux(const QString& nome, const QString& finestra, const Colonne<N>& colonne, int m)
{
    // Example: "Sensori_An.CA_17" with m 1 passes, since 17 / 16 is 1 and CA is one of the
    // columns. The same name fails with m 0, and "Allarmi_An.CC_17" fails against the alarm
    // columns.
    if (!nome.startsWith(finestra + QLatin1Char('.')))
        return false;
    const qsizetype separatore = nome.lastIndexOf(QLatin1Char('_'));
    bool numero = false;
    const int canale = nome.mid(separatore + 1).toInt(&numero);
    // The channel is not checked against the multiplexer's count, so every channel slot of m
    // belongs to the group, whether in use or not.
    if (!numero || canale < 0 || canale / Datalogger::CanaliPerMux != m)
        return false;
    const QString casella = nome.mid(finestra.size() + 1, separatore - finestra.size() - 1);
    for (const auto& colonna : colonne)
        if (colonna.first == casella)
            return true;
    return false;
}

} // namespace

GruppiConfigurazione::GruppiConfigurazione(Form1& f, Modulo1& link, Dialogs& dialogs)
{
    const FinestraCanali::CaselleMux mux{f.ui.MUX_0, f.ui.MUX_1, f.ui.MUX_2, f.ui.MUX_3};
    // The two channel windows are owned by this object through unique_ptr and share the main
    // window's four count boxes; groups that call them are valid only while this object lives.
    m_sensori = std::make_unique<Sensori_An>(mux, nullptr, link, dialogs, f.proprieta);
    m_allarmi = std::make_unique<Allarmi_An>(mux, nullptr, link, dialogs);

    // A group of the main window's boxes: `scrivi` runs after the boxes took
    // the target's values.
    auto caselle = [this, &f](const QString& titolo, const QString& cosa, const QStringList& nomi,
                              std::function<void()> leggi, std::function<void()> scrivi,
                              bool riletturaInclusa = false) {
        Gruppo g;
        g.titolo = titolo;
        g.cosa = cosa;
        g.contiene = [nomi](const QString& nome) { return nomi.contains(nome); };
        g.leggi = std::move(leggi);
        // f is captured by reference, so every group depends on the main window outliving it.
        g.raccogli = [&f, nomi](QHash<QString, QString>& valori) {
            for (const QString& nome : nomi)
                valori.insert(nome, valoreCasella(&f, nome));
        };
        if (scrivi)
            g.scrivi = [&f, nomi, scrivi](const FotoConfigurazione& obiettivo) {
                for (const QString& nome : nomi)
                    if (obiettivo.contiene(nome))
                        impostaCasella(&f, nome, obiettivo.valore(nome));
                scrivi();
            };
        g.riletturaInclusa = riletturaInclusa;
        m_gruppi.append(g);
        return m_gruppi.size() - 1;
    };

    caselle(
        QStringLiteral("Identificativo"), QStringLiteral("l'identificativo"),
        {QStringLiteral("Nome_Centralina")}, [&f] { f.leggi_nome(); },
        [&f] { f.identita->imposta_nome(); });
    // The current date can be read and compared, but it has no scrivi, so a restore never writes
    // it.
    caselle(
        QStringLiteral("Data attuale (non si ripristina)"), QStringLiteral("la data attuale"),
        serie(QStringLiteral("data"), 5), [&f] { f.leggidata(); }, nullptr);
    caselle(
        QStringLiteral("Data start"), QStringLiteral("la data start"),
        serie(QStringLiteral("data_allarme"), 5), [&f] { f.LeggiDataAllarme(); },
        [&f] { f.identita->ScriviDataAllarme(); }, true);
    caselle(
        QStringLiteral("Tempi di acquisizione"), QStringLiteral("i tempi di acquisizione"),
        serie(QStringLiteral("conversione"), 3), [&f] { f.Command2(); },
        [&f] { f.tempi->Command1(); });
    caselle(
        QStringLiteral("Preaccensione"), QStringLiteral("la preaccensione"),
        {QStringLiteral("preaccensione")}, [&f] { f.preacc(); },
        [&f] { f.tempi->impostapreacc(); });
    // The index returned lets the channel-count group be flagged azzeraMemoria, which the restore
    // window shows unticked with a warning.
    const int conteggi = caselle(
        QStringLiteral("Numero dei canali"), QStringLiteral("il numero dei canali"),
        serie(QStringLiteral("MUX"), FotoConfigurazione::NumeroMux), [&f] { f.leggicanali(); },
        [&f] { f.canali->Scrivicanali(); }, true);
    m_gruppi[conteggi].azzeraMemoria = true;

    // Group indices are positions in m_gruppi, so the order of these additions fixes the numbers
    // gruppoDi returns.
    aggiungiCanali(f);

    caselle(
        QStringLiteral("Allarmi SMS e telefono"), QStringLiteral("gli allarmi SMS e telefonici"),
        serie(QStringLiteral("NUMERO_ALLARME_SMS"), GsmGprs::NumeriSms) +
            QStringList{QStringLiteral("NUMERO_ALLARMI_SMS"),
                        QStringLiteral("NUMERO_ALLARME_TELEFONO"), QStringLiteral("Abilita_SMS"),
                        QStringLiteral("Abilita_Telefono")},
        [&f] { f.LEGGI_GSM(); }, [&f] { f.gsm->SCRIVI_GSM(); }, true);
    caselle(
        QStringLiteral("Parametri GPRS"), QStringLiteral("i parametri GPRS"),
        serie(QStringLiteral("GPRS"), GsmGprs::CampiGprs), [&f] { f.LeggiGPRS(); },
        [&f] { f.gsm->ScriviGPRS(); });
    caselle(
        QStringLiteral("Impulsi del pluviometro"),
        QStringLiteral("il valore degli impulsi del pluviometro"), {QStringLiteral("mmpioggia")},
        [&f] { f.parametri->mmpioggialeggi(); }, [&f] { f.parametri->mmpioggiatastoscrivi(); },
        true);

    // The two switches show only what the logger reports, and a press sends
    // the opposite: a switch that differs is pressed, one that agrees is not.
    const int interruttori = caselle(
        QStringLiteral("Contatore di eventi e acquisizione"),
        QStringLiteral("l'ingresso ad eventi e l'acquisizione"),
        {QStringLiteral("PLUVIOMETRO"), QStringLiteral("data_logging")},
        [&f, &link] {
            // A temporary connection sequence reads the switches. Its first callback discards
            // every message and its second always returns false.
            SequenzaConnessione(
                link, f, [](const QString&) {}, [] { return false; })
                .leggiInterruttori(0);
        },
        nullptr);
    // The write is replaced here because the switches are pressed, not set. Each is pressed only
    // when the target's trimmed value differs from the box's current 0, 1 or 2.
    m_gruppi[interruttori].scrivi = [&f](const FotoConfigurazione& obiettivo) {
        const QString pluviometro = QStringLiteral("PLUVIOMETRO");
        const QString acquisizione = QStringLiteral("data_logging");
        if (obiettivo.contiene(pluviometro) &&
            obiettivo.valore(pluviometro).trimmed() != valoreCasella(&f, pluviometro))
            f.parametri->PLUVIOMETRO_MouseDown();
        if (obiettivo.contiene(acquisizione) &&
            obiettivo.valore(acquisizione).trimmed() != valoreCasella(&f, acquisizione))
            f.parametri->data_logging_MouseDown();
    };
}

GruppiConfigurazione::~GruppiConfigurazione() = default;

void GruppiConfigurazione::aggiungiCanali(Form1& f)
{
    const QString sensori = QStringLiteral("Sensori_An");
    const QString allarmi = QStringLiteral("Allarmi_An");
    Sensori_An* s = m_sensori.get();
    Allarmi_An* a = m_allarmi.get();
    const Colonne<FinestraCanali::Righe> colonneSensori = {
        {QStringLiteral("NomeCanali"), &s->NomeCanali},
        {QStringLiteral("CA"), &s->CA},
        {QStringLiteral("CB"), &s->CB},
        {QStringLiteral("CC"), &s->CC},
        {QStringLiteral("CD"), &s->CD}};
    const Colonne<FinestraCanali::Righe> colonneAllarmi = {
        {QStringLiteral("AllarmeAttivo"), &a->AllarmeAttivo},
        {QStringLiteral("CA"), &a->CA},
        {QStringLiteral("CB"), &a->CB}};
    QLineEdit* const conte[FotoConfigurazione::NumeroMux] = {f.ui.MUX_0, f.ui.MUX_1, f.ui.MUX_2,
                                                             f.ui.MUX_3};

    // One group per multiplexer and window: the windows read and write one
    // multiplexer's channels in use at a time.
    auto perMux = [&](const QString& finestra, const Colonne<FinestraCanali::Righe>& colonne,
                      const QString& titolo, const QString& cosa, int m,
                      std::function<void()> leggi, std::function<void()> scrivi) {
        // conta is the count box of multiplexer m. raccogli reads it when called and collects only
        // channels p below that count, matching what voci() lists for it.
        QLineEdit* conta = conte[m];
        Gruppo g;
        g.titolo = titolo.arg(m);
        g.cosa = cosa.arg(m);
        g.contiene = [finestra, colonne, m](const QString& nome) {
            return diMux(nome, finestra, colonne, m);
        };
        g.leggi = std::move(leggi);
        g.raccogli = [finestra, colonne, m, conta](QHash<QString, QString>& valori) {
            const int n = FinestraCanali::canaliDaTesto(conta->text());
            for (const auto& [casella, righe] : colonne)
                for (int p = 0; p < n; ++p)
                    valori.insert(FotoConfigurazione::nomeCanale(finestra, casella,
                                                                 Datalogger::CanaliPerMux * m + p),
                                  (*righe)[p]->text());
        };
        g.scrivi = [finestra, colonne, m, scrivi](const FotoConfigurazione& obiettivo) {
            for (const auto& [casella, righe] : colonne)
                for (int p = 0; p < FinestraCanali::Righe; ++p) {
                    const QString nome = FotoConfigurazione::nomeCanale(
                        finestra, casella, Datalogger::CanaliPerMux * m + p);
                    if (obiettivo.contiene(nome))
                        ReplyFields::setWhole((*righe)[p], obiettivo.valore(nome));
                }
            scrivi();
        };
        g.riletturaInclusa = true;
        m_gruppi.append(g);
    };
    // Four sensor groups are added, then four alarm groups, each calling its window's routine with
    // the multiplexer index.
    for (int m = 0; m < FotoConfigurazione::NumeroMux; ++m)
        perMux(
            sensori, colonneSensori, QStringLiteral("Proprietà dei sensori MUX%1"),
            QStringLiteral("le proprietà dei sensori del MUX%1"), m, [s, m] { s->Leggi_prop(m); },
            [s, m] { s->ScriviProp(m); });
    for (int m = 0; m < FotoConfigurazione::NumeroMux; ++m)
        perMux(
            allarmi, colonneAllarmi, QStringLiteral("Allarmi dei sensori MUX%1"),
            QStringLiteral("gli allarmi dei sensori del MUX%1"), m, [a, m] { a->Leggi_all(m); },
            [a, m] { a->ScriviAll(m); });

    const QStringList righeSms =
        serie(allarmi + QStringLiteral(".SMS_PERSONALIZZATO"), Allarmi_An::RigheSms);
    Gruppo sms;
    sms.titolo = QStringLiteral("SMS personalizzato");
    sms.cosa = QStringLiteral("il messaggio SMS personalizzato");
    sms.contiene = [righeSms](const QString& nome) { return righeSms.contains(nome); };
    sms.leggi = [a] { a->MESSAGGIO_PERSONALE_LEGGI(); };
    // All RigheSms lines are collected whatever the channel counts are.
    sms.raccogli = [a, righeSms](QHash<QString, QString>& valori) {
        for (int i = 0; i < Allarmi_An::RigheSms; ++i)
            valori.insert(righeSms[i], a->SMS_PERSONALIZZATO[i]->text());
    };
    sms.scrivi = [a, righeSms](const FotoConfigurazione& obiettivo) {
        for (int i = 0; i < Allarmi_An::RigheSms; ++i)
            if (obiettivo.contiene(righeSms[i]))
                ReplyFields::setWhole(a->SMS_PERSONALIZZATO[i], obiettivo.valore(righeSms[i]));
        // Lines the target lacks keep their current text and are sent along with the rest.
        a->MESSAGGIO_PERSONALE_SCRIVI();
    };
    sms.riletturaInclusa = true;
    m_gruppi.append(sms);
}

int GruppiConfigurazione::gruppoDi(const QString& nome) const
{
    // Linear search in group order; returns -1 for a name no group holds.
    for (int g = 0; g < m_gruppi.size(); ++g)
        if (m_gruppi[g].contiene(nome))
            return g;
    return -1;
}
