/*
 * Window for the analog alarms of each multiplexer: per channel an active flag and the up and down
 * thresholds, plus the personalised SMS lines. Each button handler first takes the link's
 * operation guard and returns at once if it is refused. The private leggi and leggiSms read
 * without taking it, so the write handlers reuse them to read back what they sent. Reads use "J"
 * per channel and "X" for the SMS, writes use "j" and "x", and every text is checked with
 * CampiSenzaVirgola before anything is sent.
 */
#include "config/Allarmi_An.h"

#include "common/FieldColours.h"
#include "common/TextForms.h"
#include "config/CampiSenzaVirgola.h"
#include "config/MarcaModifiche.h"
#include "config/ReplyFields.h"
#include "link/Modulo1.h"
#include "ui_Allarmi_An.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

const QString NonAttivo = QStringLiteral("Non Attivo");

// Channel number sent to the logger, counted over Righe rows per multiplexer: m = 1, p = 3 gives
// Righe + 3.
QString canale(int m, int p)
{
    return TextForms::signedText(FinestraCanali::Righe * m + p);
}

} // namespace

Allarmi_An::Allarmi_An(const CaselleMux& mux, QWidget* finestraPrincipale, Modulo1& link,
                       Dialogs& dialogs, QWidget* parent)
    : FinestraCanali(mux, finestraPrincipale, link, dialogs, parent),
      m_ui(std::make_unique<Ui::Allarmi_An>())
{
    m_ui->setupUi(this);
    Leggi_all_ = serie<QPushButton, NumeroMux>("Leggi_all");
    ScriviAll_ = serie<QPushButton, NumeroMux>("ScriviAll");
    AllarmeAttivo = serie<QLineEdit, Righe>("AllarmeAttivo");
    CA = serie<QLineEdit, Righe>("CA");
    CB = serie<QLineEdit, Righe>("CB");
    SMS_PERSONALIZZATO = serie<QLineEdit, RigheSms>("SMS_PERSONALIZZATO");
    nominaColonna(m_ui->Intestazione_AllarmeAttivo->text(), AllarmeAttivo);
    nominaColonna(m_ui->Intestazione_CA->text(), CA);
    nominaColonna(m_ui->Intestazione_CB->text(), CB);
    // Accessible names count SMS rows from 1: row 0 is "SMS PERSONALIZZATO riga 1".
    for (int r = 0; r < RigheSms; ++r)
        nomina(SMS_PERSONALIZZATO[r], QStringLiteral("SMS PERSONALIZZATO riga %1").arg(r + 1));

    QList<QPushButton*> pulsanti;
    for (int m = 0; m < NumeroMux; ++m) {
        // Each lambda captures its own index, so button m reads or writes multiplexer m only.
        connect(Leggi_all_[m], &QPushButton::clicked, this, [this, m] { Leggi_all(m); });
        connect(ScriviAll_[m], &QPushButton::clicked, this, [this, m] { ScriviAll(m); });
        pulsanti << Leggi_all_[m] << ScriviAll_[m];
    }
    impostaPulsanti(pulsanti);
    connect(m_ui->MESSAGGIO_PERSONALE_LEGGI, &QPushButton::clicked, this,
            &Allarmi_An::MESSAGGIO_PERSONALE_LEGGI);
    connect(m_ui->MESSAGGIO_PERSONALE_SCRIVI, &QPushButton::clicked, this,
            &Allarmi_An::MESSAGGIO_PERSONALE_SCRIVI);

    auto* modifiche = new MarcaModifiche(MarcaModifiche::Carattere, this);
    modifiche->osservaTutte(AllarmeAttivo);
    modifiche->osservaTutte(CA);
    modifiche->osservaTutte(CB);
    modifiche->osservaTutte(SMS_PERSONALIZZATO);
    for (const auto& colonna : {AllarmeAttivo, CA, CB})
        for (QLineEdit* casella : colonna)
            FieldColours::setColour(casella, FieldColours::ToRead);
    for (QLineEdit* riga : SMS_PERSONALIZZATO)
        FieldColours::setColour(riga, FieldColours::ToRead);
}

Allarmi_An::~Allarmi_An() = default;

void Allarmi_An::Leggi_all(int m)
{
    // The guard object holds the operation until this function returns; when it tests false the
    // handler returns without touching the logger.
    const GuardiaOperazioni::Operazione operazione(m_link.guardia());
    if (!operazione)
        return;
    leggi(m);
}

void Allarmi_An::leggi(int m)
{
    abilitaPulsanti(false);
    // Every row is reset first, so rows beyond the current channel count show "Non Attivo" instead
    // of an earlier reading.
    for (QLineEdit* attivo : AllarmeAttivo)
        attivo->setText(NonAttivo);
    // canali caps the count from the MUX box to 0..Righe, so p never passes the row arrays.
    const int n = canali(m);
    for (int p = 0; p < n; ++p) {
        m_link.Invia_Comando(QStringLiteral("J"), canale(m, p) + QLatin1Char(','));
        const QStringList campi = ReplyFields::read(m_link, 3);
        // The active flag is shown as received; the thresholds are trimmed.
        AllarmeAttivo[p]->setText(campi[0]);
        CA[p]->setText(ReplyFields::trimmed(campi[1]));
        CB[p]->setText(ReplyFields::trimmed(campi[2]));
        m_link.Attendi(10);
    }
    abilitaPulsanti(true);
    for (const auto& colonna : {AllarmeAttivo, CA, CB})
        for (QLineEdit* casella : colonna)
            FieldColours::setColour(casella, FieldColours::ToRead);
}

void Allarmi_An::ScriviAll(int m)
{
    const GuardiaOperazioni::Operazione operazione(m_link.guardia());
    if (!operazione)
        return;
    abilitaPulsanti(false);
    const int n = canali(m);
    // All rows are checked before the first "j", so a bad text in any row sends nothing; the
    // buttons are then enabled again here because leggi is not reached.
    CampiSenzaVirgola campi;
    for (int p = 0; p < n; ++p) {
        campi.aggiungi(QStringLiteral("\"Attivo\" della riga %1").arg(p), AllarmeAttivo[p]->text());
        campi.aggiungi(QStringLiteral("\"Allarme Up\" della riga %1").arg(p), CA[p]->text());
        campi.aggiungi(QStringLiteral("\"Allarme Down\" della riga %1").arg(p), CB[p]->text());
    }
    if (!campi.controlla(m_dialogs)) {
        abilitaPulsanti(true);
        return;
    }
    for (int p = 0; p < n; ++p) {
        // E.g. channel 5 with Attivo "1", Up " 20" and Down "3" sends "5,1,20,3,".
        QString parametri = canale(m, p) + QLatin1Char(',');
        for (const QLineEdit* casella : {AllarmeAttivo[p], CA[p], CB[p]})
            parametri += ReplyFields::trimmed(casella->text()) + QLatin1Char(',');
        m_link.Invia_Comando(QStringLiteral("j"), parametri);
    }
    // One pause after the whole batch, then leggi reads every row back; leggi enables the buttons
    // itself, and the call after it repeats that.
    m_link.Attendi(10);
    leggi(m);
    abilitaPulsanti(true);
}

void Allarmi_An::MESSAGGIO_PERSONALE_LEGGI()
{
    const GuardiaOperazioni::Operazione operazione(m_link.guardia());
    if (!operazione)
        return;
    leggiSms();
}

void Allarmi_An::leggiSms()
{
    m_link.Invia_Comando(QStringLiteral("X"), QString());
    // The reply to one "X" carries all RigheSms lines as successive fields, read in one go before
    // any box is filled.
    const QStringList righe = ReplyFields::read(m_link, RigheSms);
    for (int i = 0; i < RigheSms; ++i) {
        SMS_PERSONALIZZATO[i]->setText(righe[i]);
        m_link.Attendi(10);
        FieldColours::setColour(SMS_PERSONALIZZATO[i], FieldColours::ToRead);
    }
}

void Allarmi_An::MESSAGGIO_PERSONALE_SCRIVI()
{
    const GuardiaOperazioni::Operazione operazione(m_link.guardia());
    if (!operazione)
        return;
    CampiSenzaVirgola campi;
    for (int i = 0; i < RigheSms; ++i)
        campi.aggiungi(QStringLiteral("SMS PERSONALIZZATO della riga %1").arg(i + 1),
                       SMS_PERSONALIZZATO[i]->text());
    if (!campi.controlla(m_dialogs))
        return;

    // Validation comes before this first send, so a refused line leaves the logger untouched.
    m_link.Invia_Comando(QStringLiteral("x"), QString());
    // Each line goes out in the place of a command, in one piece, and only
    // its closing comma is paced.
    for (int i = 0; i < RigheSms; ++i) {
        m_link.Invia_Comando(SMS_PERSONALIZZATO[i]->text(), QStringLiteral(","));
        m_link.Attendi(10);
    }
    m_link.Invia_Comando(QStringLiteral("X"), QString());
    // Its five lines are taken and dropped here: left on the line, they would
    // still be arriving when the read-back's own "X" flushes the input, and
    // the read-back would start in the middle of them.
    ReplyFields::read(m_link, RigheSms);
    leggiSms();
}
