/*
 * Connects the GSM/GPRS page to the logger's commands. "I" and "F" read the SMS block (the ten
 * numbers, the count of messages and the SMS switch) and the voice-alarm block (the number and its
 * switch); "i" and "f" write them back, always as a pair. "K" and "k" read and write the ten GPRS
 * fields. Each handler first takes the link's operation guard and gives up if it is refused.
 * Writes are checked for commas before anything is sent, and GSM writes are read back through
 * LEGGI_GSM.
 */
#include "config/GsmGprs.h"

#include "common/FieldColours.h"
#include "common/TextForms.h"
#include "config/CampiSenzaVirgola.h"
#include "config/InterruttoriLogger.h"
#include "config/MarcaModifiche.h"
#include "config/ReplyFields.h"
#include "config/StatoCasella.h"
#include "link/Modulo1.h"
#include "startup/ui_Form1.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// A switch as "i" and "f" carry it from the box: 0 clear, 1 ticked, 2 grey,
// in signed text form.
QString statoAttuale(const QCheckBox* casella)
{
    // A tick sends "1" and a grey (partially checked) state sends "2"; any other state, including
    // unchecked, sends "0".
    const int valore = casella->checkState() == Qt::Checked            ? 1
                       : casella->checkState() == Qt::PartiallyChecked ? 2
                                                                       : 0;
    return TextForms::signedText(valore);
}

} // namespace

// The ten SMS boxes and the ten GPRS boxes are listed in the order their fields travel on the
// wire. bloccoSms and ScriviGPRS join them in that order, so the order must not change.
GsmGprs::GsmGprs(Ui::Form1& ui, Modulo1& link, Dialogs& dialogs, QObject* parent)
    : QObject(parent), m_ui(ui), m_link(link),
      m_dialogs(dialogs), m_numeriSms{ui.NUMERO_ALLARME_SMS_0, ui.NUMERO_ALLARME_SMS_1,
                                      ui.NUMERO_ALLARME_SMS_2, ui.NUMERO_ALLARME_SMS_3,
                                      ui.NUMERO_ALLARME_SMS_4, ui.NUMERO_ALLARME_SMS_5,
                                      ui.NUMERO_ALLARME_SMS_6, ui.NUMERO_ALLARME_SMS_7,
                                      ui.NUMERO_ALLARME_SMS_8, ui.NUMERO_ALLARME_SMS_9},
      m_quantiSms(ui.NUMERO_ALLARMI_SMS), m_telefono(ui.NUMERO_ALLARME_TELEFONO),
      m_abilitaSms(ui.Abilita_SMS),
      m_abilitaTelefono(ui.Abilita_Telefono), m_gprs{ui.GPRS_0, ui.GPRS_1, ui.GPRS_2, ui.GPRS_3,
                                                     ui.GPRS_4, ui.GPRS_5, ui.GPRS_6, ui.GPRS_7,
                                                     ui.GPRS_8, ui.GPRS_9}
{
    auto* carattere = new MarcaModifiche(MarcaModifiche::Carattere, this);
    carattere->osservaTutte(m_numeriSms);
    carattere->osserva(m_quantiSms);
    carattere->osservaTutte(m_gprs);
    // The voice-alarm number turns red on any key, arrows and Shift included.
    auto* tasto = new MarcaModifiche(MarcaModifiche::QualsiasiTasto, this);
    tasto->osserva(m_telefono);

    connect(ui.LEGGI_GSM, &QPushButton::clicked, this, &GsmGprs::LEGGI_GSM);
    connect(ui.LeggiGPRS, &QPushButton::clicked, this, &GsmGprs::LeggiGPRS);
    connect(ui.SCRIVI_GSM, &QPushButton::clicked, this, &GsmGprs::SCRIVI_GSM);
    connect(ui.ScriviGPRS, &QPushButton::clicked, this, &GsmGprs::ScriviGPRS);
    // The two switches show only what the logger reports.
    auto* interruttori = new InterruttoriLogger(this);
    // A click on either switch goes to its handler, which sends the opposite state and then reads
    // back what the logger holds.
    interruttori->aggiungi(m_abilitaSms, [this] { Abilita_SMS_MouseDown(); });
    interruttori->aggiungi(m_abilitaTelefono, [this] { Abilita_Telefono_MouseDown(); });
}

void GsmGprs::LEGGI_GSM()
{
    const GuardiaOperazioni::Operazione operazione(m_link.guardia());
    if (!operazione)
        return;

    m_link.Invia_Comando(QStringLiteral("I"), QString());
    // The "I" reply has two more fields than there are number boxes: the message count, then the
    // switch state last. show pairs boxes with fields only up to the shorter list, so the eleven
    // boxes take the first eleven fields and the switch takes the last.
    const QStringList sms = ReplyFields::read(m_link, NumeriSms + 2);
    const QList<QLineEdit*> caselleSms = m_numeriSms + QList<QLineEdit*>{m_quantiSms};
    ReplyFields::show(caselleSms, sms, FieldColours::ToRead, ReplyFields::trimmed);
    StatoCasella::imposta(m_abilitaSms, sms.last());

    m_link.Invia_Comando(QStringLiteral("F"), QString());
    // The "F" reply has two fields: the voice number, then that switch's state.
    const QStringList telefono = ReplyFields::read(m_link, 2);
    ReplyFields::show({m_telefono}, telefono, FieldColours::ToRead, ReplyFields::trimmed);
    StatoCasella::imposta(m_abilitaTelefono, telefono.last());
}

void GsmGprs::LeggiGPRS()
{
    const GuardiaOperazioni::Operazione operazione(m_link.guardia());
    if (!operazione)
        return;
    m_link.Svuota_Buffer();
    m_link.Invia_Comando(QStringLiteral("K"), QString());
    // As received, blanks included.
    ReplyFields::show(m_gprs, ReplyFields::read(m_link, CampiGprs),
                      ReplyFields::coloreLetto(m_link));
}

// Builds the "i" parameters with every field comma-terminated: the trimmed numbers, the trimmed
// count, then the switch. For example, number boxes "333 " and the rest empty, count "2" and
// switch "1" give "333,,,,,,,,,,2,1,".
QString GsmGprs::bloccoSms(const QString& interruttore) const
{
    QString blocco;
    for (const QLineEdit* numero : m_numeriSms)
        blocco += ReplyFields::trimmed(numero->text()) + QLatin1Char(',');
    blocco += ReplyFields::trimmed(m_quantiSms->text()) + QLatin1Char(',');
    return blocco + interruttore + QLatin1Char(',');
}

QString GsmGprs::bloccoTelefono(const QString& interruttore) const
{
    // Builds the "f" parameters, the trimmed number and the switch, for example "0551234,0,".
    return ReplyFields::trimmed(m_telefono->text()) + QLatin1Char(',') + interruttore +
           QLatin1Char(',');
}

// Covers every SMS box, the count box and the voice number, because both commands resend all of
// them even when only one switch changed.
bool GsmGprs::numeriSenzaVirgole() const
{
    CampiSenzaVirgola campi;
    for (int i = 0; i < NumeriSms; ++i)
        campi.aggiungi(QStringLiteral("numero SMS %1").arg(i + 1), m_numeriSms[i]->text());
    campi.aggiungi(QStringLiteral("\"Numero di sms da inviare\""), m_quantiSms->text());
    campi.aggiungi(QStringLiteral("numero dell'allarme TELEFONO"), m_telefono->text());
    return campi.controlla(m_dialogs);
}

bool GsmGprs::inviaSmsETelefono(const QString& sms, const QString& telefono)
{
    // A comma in any box stops both commands, so neither block is sent by itself.
    if (!numeriSenzaVirgole())
        return false;
    m_link.Invia_Comando(QStringLiteral("i"), bloccoSms(sms));
    m_link.Invia_Comando(QStringLiteral("f"), bloccoTelefono(telefono));
    return true;
}

void GsmGprs::SCRIVI_GSM()
{
    const GuardiaOperazioni::Operazione operazione(m_link.guardia());
    if (!operazione)
        return;
    // Sends each switch as its box currently shows it. Only when the comma check passes is the
    // page read back.
    if (inviaSmsETelefono(statoAttuale(m_abilitaSms), statoAttuale(m_abilitaTelefono)))
        LEGGI_GSM();
}

void GsmGprs::Abilita_SMS_MouseDown()
{
    const GuardiaOperazioni::Operazione operazione(m_link.guardia());
    if (!operazione)
        return;
    // "i" and "f" always go together, so toggling the SMS switch resends the voice switch
    // unchanged. It also resends whatever numbers are typed at that moment, written or not.
    if (!inviaSmsETelefono(InterruttoriLogger::opposto(m_abilitaSms),
                           statoAttuale(m_abilitaTelefono)))
        return;
    // A pause on the link before the read-back.
    m_link.Attendi(50);
    LEGGI_GSM();
}

void GsmGprs::Abilita_Telefono_MouseDown()
{
    const GuardiaOperazioni::Operazione operazione(m_link.guardia());
    if (!operazione)
        return;
    // The mirror of the SMS switch: the voice switch flips and the SMS switch is resent as shown.
    if (!inviaSmsETelefono(statoAttuale(m_abilitaSms),
                           InterruttoriLogger::opposto(m_abilitaTelefono)))
        return;
    m_link.Attendi(50);
    LEGGI_GSM();
}

void GsmGprs::ScriviGPRS()
{
    // The labels next to the boxes name each field in the comma check, so a message reads for
    // example "\"<label text>\"".
    const QLabel* const etichette[CampiGprs] = {
        m_ui.GPRSLABEL_0, m_ui.GPRSLABEL_1, m_ui.GPRSLABEL_2, m_ui.GPRSLABEL_3, m_ui.GPRSLABEL_4,
        m_ui.GPRSLABEL_5, m_ui.GPRSLABEL_6, m_ui.GPRSLABEL_7, m_ui.GPRSLABEL_8, m_ui.GPRSLABEL_9};
    CampiSenzaVirgola campi;
    for (int i = 0; i < CampiGprs; ++i)
        campi.aggiungi(QLatin1Char('"') + etichette[i]->text() + QLatin1Char('"'),
                       m_gprs[i]->text());
    // The comma check runs before the guard is taken, so a rejected write never locks the link.
    if (!campi.controlla(m_dialogs))
        return;

    const GuardiaOperazioni::Operazione operazione(m_link.guardia());
    if (!operazione)
        return;
    QString parametri;
    for (QLineEdit* campo : m_gprs) {
        // Each box is trimmed in place, so it shows exactly what is sent.
        campo->setText(ReplyFields::trimmed(campo->text()));
        parametri += campo->text() + QLatin1Char(',');
    }
    m_link.Invia_Comando(QStringLiteral("k"), parametri);
    // No read-back follows: the boxes are marked confirmed on the strength of the send alone.
    ReplyFields::colour(m_gprs, FieldColours::Confirmed);
}
