/*
 * Ties the acquisition-interval boxes and the power-on-lead box to their read and write buttons.
 * Each handler first takes an operation from the link's guard and returns at once when that fails,
 * so nothing is sent. The read handlers send a query and show the reply fields, coloured by
 * ReplyFields::coloreLetto. The write handlers check and format the boxes, then send the values as
 * comma-ended fields.
 */
#include "config/TempiAcquisizione.h"

#include "common/Dialogs.h"
#include "common/FieldColours.h"
#include "common/TextForms.h"
#include "config/MarcaModifiche.h"
#include "config/ReplyFields.h"
#include "link/Modulo1.h"
#include "startup/ui_Form1.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// Indexes into m_conversione, in the order the boxes are listed in the constructor and the reply
// fields arrive.
enum Campo
{
    Ore,
    Minuti,
    Secondi
};

// Numeric value of the box's text as TextForms::value reads it.
double valore(const QLineEdit* casella)
{
    return TextForms::value(casella->text());
}

// Both ends are included: with a maximum of 59, a box holding 0 or 59 passes and 60 fails.
bool inIntervallo(const QLineEdit* casella, double massimo)
{
    const double v = valore(casella);
    return v >= 0 && v <= massimo;
}

// The timing boxes never keep blanks around their text, typed or read.
void senzaSpazi(QLineEdit* casella)
{
    // Changing the text here fires textChanged again, but the second time the text is already
    // trimmed, so the loop stops after one extra call.
    QObject::connect(casella, &QLineEdit::textChanged, casella, [casella](const QString& testo) {
        const QString pulito = ReplyFields::trimmed(testo);
        if (pulito != testo)
            casella->setText(pulito);
    });
}

} // namespace

TempiAcquisizione::TempiAcquisizione(Ui::Form1& ui, Modulo1& link, Dialogs& dialogs,
                                     QObject* parent)
    : QObject(parent), m_ui(ui), m_link(link),
      m_dialogs(dialogs), m_conversione{ui.conversione_0, ui.conversione_1, ui.conversione_2}
{
    auto* marca = new MarcaModifiche(MarcaModifiche::Carattere, this);
    // The three interval boxes and the power-on-lead box get the same change marking and trimming.
    for (QLineEdit* casella : m_conversione + QList<QLineEdit*>{ui.preaccensione}) {
        marca->osserva(casella);
        senzaSpazi(casella);
    }

    connect(ui.Command2, &QPushButton::clicked, this, &TempiAcquisizione::Command2);
    connect(ui.Command1, &QPushButton::clicked, this, &TempiAcquisizione::Command1);
    connect(ui.preacc, &QPushButton::clicked, this, &TempiAcquisizione::preacc);
    connect(ui.impostapreacc, &QPushButton::clicked, this, &TempiAcquisizione::impostapreacc);
}

void TempiAcquisizione::Command2()
{
    const GuardiaOperazioni::Operazione operazione(m_link.guardia());
    if (!operazione)
        return;
    // The logger's answer is read as three fields and shown in the three interval boxes.
    m_link.Invia_Comando(QStringLiteral("C"), QStringLiteral(","));
    ReplyFields::show(m_conversione, ReplyFields::read(m_link, 3),
                      ReplyFields::coloreLetto(m_link));
}

void TempiAcquisizione::Command1()
{
    const GuardiaOperazioni::Operazione operazione(m_link.guardia());
    if (!operazione)
        return;
    // When the check fails the boxes keep whatever formatting the check already gave them and
    // nothing is sent.
    if (intervalloValido()) {
        ReplyFields::colour(m_conversione, FieldColours::Confirmed);
        const QString v = QStringLiteral(",");
        // Three comma-ended fields in hour, minute, second order, e.g. "001,030,000," for one and
        // a half hours.
        m_link.Invia_Comando(QStringLiteral("c"), m_conversione[Ore]->text() + v +
                                                      m_conversione[Minuti]->text() + v +
                                                      m_conversione[Secondi]->text() + v);
    } else {
        m_dialogs.message(QStringLiteral("Attenzione!!"), QString::fromUtf8(MessaggioTempo),
                          Dialogs::Icon::Information);
        m_dialogs.beep();
    }
}

// Runs the range test, then the three-digit formatting, then the number test, then the minimum
// length.
bool TempiAcquisizione::intervalloValido()
{
    if (!inIntervallo(m_conversione[Ore], 23) || !inIntervallo(m_conversione[Minuti], 59) ||
        !inIntervallo(m_conversione[Secondi], 59))
        return false;

    // Formatted before the minimum test, so the three digits stay in view
    // even when the interval then proves too short.
    for (QLineEdit* casella : m_conversione)
        ReplyFields::setWhole(casella, TextForms::formatText(casella->text(), u"000"));

    for (const QLineEdit* casella : m_conversione)
        if (!TextForms::isNumber(casella->text()))
            return false;
    // Total in seconds, e.g. 1 h 2 min 3 s gives 3600 + 120 + 3 = 3723.
    const double totale = valore(m_conversione[Ore]) * 3600 + valore(m_conversione[Minuti]) * 60 +
                          valore(m_conversione[Secondi]);
    // The minimum depends on the link's VersioneGSM flag.
    return totale >= (m_link.VersioneGSM ? MinimoGSM : MinimoNonGSM);
}

void TempiAcquisizione::preacc()
{
    const GuardiaOperazioni::Operazione operazione(m_link.guardia());
    if (!operazione)
        return;
    // The single reply field goes to the power-on-lead box.
    m_link.Invia_Comando(QStringLiteral("E"), QStringLiteral(","));
    ReplyFields::show({m_ui.preaccensione}, ReplyFields::read(m_link, 1),
                      ReplyFields::coloreLetto(m_link));
}

void TempiAcquisizione::impostapreacc()
{
    const GuardiaOperazioni::Operazione operazione(m_link.guardia());
    if (!operazione)
        return;
    QLineEdit* casella = m_ui.preaccensione;
    // The range test comes before the number test, and a value over the limit also resets the box
    // to 0.
    if (valore(casella) > MassimaPreaccensione) {
        m_dialogs.message(QStringLiteral("Attenzione"), QString::fromUtf8(MessaggioPreaccensione),
                          Dialogs::Icon::Information);
        casella->setText(QStringLiteral("0"));
    } else if (!TextForms::isNumber(casella->text())) {
        // Letters or a comma would reach the logger as they are (a comma
        // even as two fields): nothing is sent.
        m_dialogs.message(QStringLiteral("Attenzione"),
                          QString::fromUtf8(MessaggioPreaccensioneNonNumerica),
                          Dialogs::Icon::Information);
    } else {
        // Five-digit text; this same text is both shown and sent.
        const QString testo = TextForms::format(valore(casella), u"00000");
        ReplyFields::setWhole(casella, testo);
        FieldColours::setColour(casella, FieldColours::Confirmed);
        m_link.Invia_Comando(QStringLiteral("e"), testo + QLatin1Char(','));
    }
}
