/*
 * Implements the reply helpers: reading fields that stop waiting once a field times out, showing
 * texts whole in boxes, colouring boxes, and three text forms.
 */
#include "config/ReplyFields.h"

#include "common/Datalogger.h"
#include "common/TextForms.h"
#include "link/Modulo1.h"

#include <QLineEdit>

namespace ReplyFields {

QStringList read(Modulo1& link, int n)
{
    QStringList fields;
    for (int i = 0; i < n; ++i) {
        // Checked before each field: after one interruption, every remaining field is filled at
        // once without waiting on the link again.
        if (link.Interrotto())
            fields.append(link.TimeoutAvvenuto() ? Datalogger::MarcatoreTimeout : QString());
        else
            fields.append(link.Leggi_Risposta());
    }
    return fields;
}

void setWhole(QLineEdit* box, const QString& text)
{
    // The box's own limit, kept the first time: a long (garbled) reply raises
    // the limit only while it stands, so the user never types past it.
    const char* const limite = "limiteCasella";
    // The original limit and the connection are set up only once per box, so repeated calls do not
    // stack handlers.
    if (!box->property(limite).isValid()) {
        box->setProperty(limite, box->maxLength());
        QObject::connect(box, &QLineEdit::textEdited, box,
                         [box, limite] { box->setMaxLength(box->property(limite).toInt()); });
    }
    // For example, with a limit of 5 the text "-00015" raises it to 6. The first edit puts 5 back,
    // and Qt then cuts a longer text down to that limit.
    box->setMaxLength(std::max(box->property(limite).toInt(), int(text.size())));
    box->setText(text);
}

void show(const QList<QLineEdit*>& boxes, const QStringList& texts,
          FieldColours::FieldColour colour, const std::function<QString(const QString&)>& form)
{
    // Pairs only up to the shorter list. Extra boxes keep their text but are still recoloured
    // below.
    for (qsizetype i = 0; i < boxes.size() && i < texts.size(); ++i)
        setWhole(boxes[i], form ? form(texts[i]) : texts[i]);
    ReplyFields::colour(boxes, colour);
}

FieldColours::FieldColour coloreLetto(const Modulo1& link)
{
    return link.Interrotto() ? FieldColours::ToRead : FieldColours::Confirmed;
}

void colour(const QList<QLineEdit*>& boxes, FieldColours::FieldColour colour)
{
    for (QLineEdit* box : boxes)
        FieldColours::setColour(box, colour);
}

QString trimmed(const QString& text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text[from] == u' ')
        ++from;
    while (to > from && text[to - 1] == u' ')
        --to;
    return text.mid(from, to - from);
}

QString plainNumber(const QString& text)
{
    return TextForms::plainText(TextForms::value(text));
}

QString twoDigits(const QString& text)
{
    return TextForms::formatText(text, u"00");
}

} // namespace ReplyFields
