/*
 * A window of sensor properties with one row per channel of a multiplexer and five columns: the
 * name and four calibration values. Each of the four multiplexers has a read and a write button.
 * Reading multiplexer m asks "R" for each of its channels, numbered Righe*m+p. Writing checks
 * commas, stores the four values in the shared ProprietaSensori at that same index, sends "r" per
 * channel, and then reads the multiplexer back. The buttons are locked while a read or write runs.
 */
#include "config/Sensori_An.h"

#include "common/TextForms.h"
#include "config/CampiSenzaVirgola.h"
#include "config/ReplyFields.h"
#include "download/ProprietaSensori.h"
#include "link/Modulo1.h"
#include "ui_Sensori_An.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

const QString NonAttivo = QStringLiteral("Non Attivo");

QString canale(int m, int p)
{
    // For example, with 16 rows, multiplexer 1 row 4 is channel "20".
    return TextForms::signedText(FinestraCanali::Righe * m + p);
}

} // namespace

Sensori_An::Sensori_An(const CaselleMux& mux, QWidget* finestraPrincipale, Modulo1& link,
                       Dialogs& dialogs, ProprietaSensori& proprieta, QWidget* parent)
    : FinestraCanali(mux, finestraPrincipale, link, dialogs, parent),
      m_ui(std::make_unique<Ui::Sensori_An>()), m_proprieta(proprieta)
{
    // The children must exist before serie finds them by name.
    m_ui->setupUi(this);
    Leggi_prop_ = serie<QPushButton, NumeroMux>("Leggi_prop");
    ScriviProp_ = serie<QPushButton, NumeroMux>("ScriviProp");
    NomeCanali = serie<QLineEdit, Righe>("NomeCanali");
    CA = serie<QLineEdit, Righe>("CA");
    CB = serie<QLineEdit, Righe>("CB");
    CC = serie<QLineEdit, Righe>("CC");
    CD = serie<QLineEdit, Righe>("CD");
    nominaColonna(m_ui->Intestazione_NomeCanali->text(), NomeCanali);
    nominaColonna(m_ui->Intestazione_CA->text(), CA);
    nominaColonna(m_ui->Intestazione_CB->text(), CB);
    nominaColonna(m_ui->Intestazione_CC->text(), CC);
    nominaColonna(m_ui->Intestazione_CD->text(), CD);

    QList<QPushButton*> pulsanti;
    for (int m = 0; m < NumeroMux; ++m) {
        // Each button carries its multiplexer index into the handler.
        connect(Leggi_prop_[m], &QPushButton::clicked, this, [this, m] { Leggi_prop(m); });
        connect(ScriviProp_[m], &QPushButton::clicked, this, [this, m] { ScriviProp(m); });
        pulsanti << Leggi_prop_[m] << ScriviProp_[m];
    }
    // These eight buttons are what abilitaPulsanti locks and unlocks.
    impostaPulsanti(pulsanti);

    // Every box starts in the "to read" colour until a read fills it.
    for (const auto* colonna : {&NomeCanali, &CA, &CB, &CC, &CD})
        for (QLineEdit* casella : *colonna)
            FieldColours::setColour(casella, FieldColours::ToRead);
}

Sensori_An::~Sensori_An() = default;

void Sensori_An::Leggi_prop(int m)
{
    const GuardiaOperazioni::Operazione operazione(m_link.guardia());
    if (!operazione)
        return;
    // leggi runs without its own guard check, so ScriviProp can call it while already holding the
    // guard.
    leggi(m);
}

void Sensori_An::leggi(int m)
{
    abilitaPulsanti(false);
    // Rows beyond the multiplexer's count show "Non Attivo". Their four value boxes keep whatever
    // they held before.
    for (QLineEdit* nome : NomeCanali)
        nome->setText(NonAttivo);
    // For example, a count of 3 fills rows 0 to 2, and every later row shows "Non Attivo".
    const int n = canali(m);
    for (int p = 0; p < n; ++p) {
        m_link.Invia_Comando(QStringLiteral("R"), canale(m, p) + QLatin1Char(','));
        const QStringList campi = ReplyFields::read(m_link, 5);
        // The name is shown untrimmed and the values trimmed. No colour changes here.
        NomeCanali[p]->setText(campi[0]);
        CA[p]->setText(ReplyFields::trimmed(campi[1]));
        CB[p]->setText(ReplyFields::trimmed(campi[2]));
        CC[p]->setText(ReplyFields::trimmed(campi[3]));
        CD[p]->setText(ReplyFields::trimmed(campi[4]));
        // A pause on the link before the next channel's request.
        m_link.Attendi(10);
    }
    abilitaPulsanti(true);
}

bool Sensori_An::senzaVirgole(int n) const
{
    CampiSenzaVirgola campi;
    const std::pair<const char*, const std::array<QLineEdit*, Righe>*> colonne[] = {
        {"Nome", &NomeCanali},
        {"Zero_Volt", &CA},
        {"FS_Volt", &CB},
        {"Zero_Fisico", &CC},
        {"FS_Fisico", &CD}};
    // Only the first n rows are checked, each labelled for example "\"Zero_Volt\" della riga 2".
    for (int p = 0; p < n; ++p)
        for (const auto& [titolo, colonna] : colonne)
            campi.aggiungi(QStringLiteral("\"%1\" della riga %2").arg(QLatin1String(titolo)).arg(p),
                           (*colonna)[p]->text());
    return campi.controlla(m_dialogs);
}

void Sensori_An::ScriviProp(int m)
{
    const GuardiaOperazioni::Operazione operazione(m_link.guardia());
    if (!operazione)
        return;
    abilitaPulsanti(false);
    const int n = canali(m);
    // A rejected write unlocks the buttons before returning.
    if (!senzaVirgole(n)) {
        abilitaPulsanti(true);
        return;
    }
    for (int p = 0; p < n; ++p) {
        const int voce = Righe * m + p;
        // The values are stored before the send, by their numeric value, at the same index the
        // channel number carries.
        m_proprieta.Zero_Volt[voce] = TextForms::value(CA[p]->text());
        m_proprieta.FS_Volt[voce] = TextForms::value(CB[p]->text());
        m_proprieta.Zero_Fisico[voce] = TextForms::value(CC[p]->text());
        m_proprieta.FS_Fisico[voce] = TextForms::value(CD[p]->text());

        // For example, multiplexer 1 row 0 sends "16,<name>,<zero V>,<FS V>,<zero>,<FS>," with
        // every field trimmed.
        QString parametri = canale(m, p) + QLatin1Char(',');
        for (const QLineEdit* casella : {NomeCanali[p], CA[p], CB[p], CC[p], CD[p]})
            parametri += ReplyFields::trimmed(casella->text()) + QLatin1Char(',');
        m_link.Invia_Comando(QStringLiteral("r"), parametri);
    }
    m_link.Attendi(10);
    // The read-back shows what the logger holds. leggi unlocks the buttons itself as well.
    leggi(m);
    abilitaPulsanti(true);
}
