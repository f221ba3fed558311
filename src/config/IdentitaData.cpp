/*
 * Reads and writes the logger's name ("Q"/"q") and two date rows, the current date ("G"/"g") and
 * the start date ("Y"/"y"). Each date row is a RigaData holding its five boxes, its read and write
 * commands, the count of extra reply fields and a phrase for messages. leggiRiga and scriviRiga
 * therefore serve both rows. A write checks that the hour and minute are in range, checks every
 * box for commas, marks the boxes confirmed, sends, and reads the row back. Every operation runs
 * under the link's guard.
 */
#include "config/IdentitaData.h"

#include "common/Dialogs.h"
#include "common/FieldColours.h"
#include "common/TextForms.h"
#include "config/CampiSenzaVirgola.h"
#include "config/MarcaModifiche.h"
#include "config/ReplyFields.h"
#include "link/Modulo1.h"
#include "startup/ui_Form1.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

const QString TitoloAvviso = QStringLiteral("Attenzione!!");
// The entries follow the Campo order and name the boxes in comma-check messages.
const QStringList NomiCampi = {QStringLiteral("Giorno"), QStringLiteral("Mese"),
                               QStringLiteral("Anno"), QStringLiteral("Ore"),
                               QStringLiteral("Min")};

// Indexes both a row's boxes and the reply fields, which share the order day, month, year, hours,
// minutes.
enum Campo
{
    Giorno,
    Mese,
    Anno,
    Ore,
    Minuti
};

// Both bounds are inclusive and are compared against the box's numeric value.
bool inIntervallo(const QLineEdit* casella, double minimo, double massimo)
{
    const double v = TextForms::value(casella->text());
    return v >= minimo && v <= massimo;
}

} // namespace

IdentitaData::IdentitaData(Ui::Form1& ui, Modulo1& link, Dialogs& dialogs, QObject* parent)
    : QObject(parent), m_ui(ui), m_link(link), m_dialogs(dialogs)
{
    // Aggregate order: boxes, read command, write command, extra reply fields, message phrase. The
    // current-date reply carries no extra field.
    m_dataAttuale = {{ui.data_0, ui.data_1, ui.data_2, ui.data_3, ui.data_4},
                     QStringLiteral("G"),
                     QStringLiteral("g"),
                     0,
                     QStringLiteral("della Data Attuale")};
    // The "Y" reply has one field more than the five shown.
    m_dataStart = {{ui.data_allarme_0, ui.data_allarme_1, ui.data_allarme_2, ui.data_allarme_3,
                    ui.data_allarme_4},
                   QStringLiteral("Y"),
                   QStringLiteral("y"),
                   1,
                   QStringLiteral("della Data Start")};

    auto* marca = new MarcaModifiche(MarcaModifiche::Carattere, this);
    marca->osserva(ui.Nome_Centralina);
    marca->osservaTutte(m_dataAttuale.caselle + m_dataStart.caselle);

    connect(ui.leggi_nome, &QPushButton::clicked, this, &IdentitaData::leggi_nome);
    connect(ui.imposta_nome, &QPushButton::clicked, this, &IdentitaData::imposta_nome);
    connect(ui.leggidata, &QPushButton::clicked, this, &IdentitaData::leggidata);
    connect(ui.impostadata, &QPushButton::clicked, this, &IdentitaData::impostadata);
    connect(ui.LeggiDataAllarme, &QPushButton::clicked, this, &IdentitaData::LeggiDataAllarme);
    connect(ui.ScriviDataAllarme, &QPushButton::clicked, this, &IdentitaData::ScriviDataAllarme);
    connect(ui.Subito, &QPushButton::clicked, this, &IdentitaData::Subito);
}

void IdentitaData::leggi_nome()
{
    const GuardiaOperazioni::Operazione operazione(m_link.guardia());
    if (!operazione)
        return;
    m_link.Invia_Comando(QStringLiteral("Q"), QString());
    // One field, trimmed. The box stays "to read" when the read was cut short.
    ReplyFields::show({m_ui.Nome_Centralina}, ReplyFields::read(m_link, 1),
                      ReplyFields::coloreLetto(m_link), ReplyFields::trimmed);
}

void IdentitaData::imposta_nome()
{
    const GuardiaOperazioni::Operazione operazione(m_link.guardia());
    if (!operazione)
        return;
    QLineEdit* nome = m_ui.Nome_Centralina;
    CampiSenzaVirgola campi;
    campi.aggiungi(QStringLiteral("\"Identificativo\""), nome->text());
    // Only when no comma is found is the box coloured, trimmed and sent.
    if (campi.controlla(m_dialogs)) {
        FieldColours::setColour(nome, FieldColours::Confirmed);
        nome->setText(ReplyFields::trimmed(nome->text()));
        // Not read back: the logger does not acknowledge it.
        m_link.Invia_Comando(QStringLiteral("q"), nome->text() + QLatin1Char(','));
    }
}

void IdentitaData::leggidata()
{
    leggiRiga(m_dataAttuale);
}

void IdentitaData::impostadata()
{
    // The member-function pointer names the reader that writing this row ends with.
    scriviRiga(m_dataAttuale, &IdentitaData::leggidata);
}

void IdentitaData::LeggiDataAllarme()
{
    leggiRiga(m_dataStart);
}

void IdentitaData::ScriviDataAllarme()
{
    scriviRiga(m_dataStart, &IdentitaData::LeggiDataAllarme);
}

void IdentitaData::Subito()
{
    const GuardiaOperazioni::Operazione operazione(m_link.guardia());
    if (!operazione)
        return;
    // The start-date boxes are not sent, but a wrong hour or minute in them
    // still stops the operation.
    if (!orarioValido(m_dataStart)) {
        return;
    }
    // TestoSubito goes with the start-date write command, and the read-back shows the start date
    // that results.
    m_link.Invia_Comando(QStringLiteral("y"), QString::fromLatin1(TestoSubito));
    LeggiDataAllarme();
}

void IdentitaData::leggiRiga(const RigaData& riga)
{
    const GuardiaOperazioni::Operazione operazione(m_link.guardia());
    if (!operazione)
        return;
    // The link's buffer is emptied before the command is sent.
    m_link.Svuota_Buffer();
    m_link.Invia_Comando(riga.lettura, QStringLiteral(","));
    // Extra fields come after the five and are read without being shown. For the start date, six
    // fields are read and only the first five reach boxes.
    const QStringList campi = ReplyFields::read(m_link, 5 + riga.campiScartati);
    const QList<QLineEdit*>& c = riga.caselle;
    // The date parts are shown as plain numbers ("05" becomes "5"). The hour and minute below get
    // at least two digits ("7" becomes "07").
    ReplyFields::show({c[Giorno], c[Mese], c[Anno]}, campi.mid(Giorno, 3),
                      ReplyFields::coloreLetto(m_link), ReplyFields::plainNumber);
    ReplyFields::show({c[Ore], c[Minuti]}, campi.mid(Ore, 2), ReplyFields::coloreLetto(m_link),
                      ReplyFields::twoDigits);
}

void IdentitaData::scriviRiga(const RigaData& riga, void (IdentitaData::*rilettura)())
{
    const GuardiaOperazioni::Operazione operazione(m_link.guardia());
    if (!operazione)
        return;
    // Checks in order: time range, then commas. The first failure stops the write before anything
    // is sent or recoloured.
    if (!orarioValido(riga)) {
        return;
    }
    CampiSenzaVirgola campi;
    // Every box is checked, each named with its field and row, for example "\"Mese\" della Data
    // Start".
    for (int i = Giorno; i <= Minuti; ++i)
        campi.aggiungi(QStringLiteral("\"%1\" %2").arg(NomiCampi[i], riga.nome),
                       riga.caselle[i]->text());
    if (!campi.controlla(m_dialogs)) {
        return;
    }
    ReplyFields::colour(riga.caselle, FieldColours::Confirmed);
    m_link.Invia_Comando(riga.scrittura, parametriData(riga));
    // The read-back shows what the logger now holds and unlocks the commands.
    (this->*rilettura)();
}

// Only the hour and minute are range-checked. For example, hour "24" or minute "60" is rejected,
// while the day, month and year are not checked here.
bool IdentitaData::orarioValido(const RigaData& riga)
{
    if (inIntervallo(riga.caselle[Ore], 0, 23) && inIntervallo(riga.caselle[Minuti], 0, 59))
        return true;
    rifiuta(QString::fromLatin1(MessaggioOrario));
    return false;
}

void IdentitaData::rifiuta(const QString& testo)
{
    // An information message followed by a beep.
    m_dialogs.message(TitoloAvviso, testo, Dialogs::Icon::Information);
    m_dialogs.beep();
}

QString IdentitaData::parametriData(const RigaData& riga)
{
    // The boxes go as typed; only the year is sent as years since 1900.
    const QList<QLineEdit*>& c = riga.caselle;
    // For example, year "2024" becomes "124". The other boxes go untrimmed.
    const QString anno = TextForms::signedText(TextForms::value(c[Anno]->text()) - 1900);
    const QString v = QStringLiteral(",");
    // For example, 5/3/2024 14:07 is sent as "5,3,124,14,07,".
    return c[Giorno]->text() + v + c[Mese]->text() + v + anno + v + c[Ore]->text() + v +
           c[Minuti]->text() + v;
}
