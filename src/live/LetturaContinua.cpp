/*
 * Drives the live reading on the main form: each of four multiplexer buttons asks the logger for
 * readings (command "p") or temperatures (command "t") and fills sixteen boxes from the replies.
 * The link returns pairs of texts, a position and then a value, and each value lands in the box of
 * its reported position. Each operation first takes a GuardiaOperazioni::Operazione from the link
 * and does nothing when that is refused. The same object opens the continuous-measurement window,
 * starts a stand-alone recording ("^") and shows the pulse count ("L").
 */
#include "live/LetturaContinua.h"

#include "common/Datalogger.h"
#include "common/TextForms.h"
#include "link/Modulo1.h"
#include "live/MisCont.h"
#include "startup/ui_Form1.h"

#include <cmath>

namespace {

// The number of boxes and labels, and the cap on the pairs awaited from one multiplexer.
constexpr int Posizioni = Datalogger::CanaliPerMux;
// Shown in every box before a reading, and left in each box no pair fills.
const QString NonLetto = QStringLiteral("N.R.");

} // namespace

LetturaContinua::LetturaContinua(Ui::Form1& ui, Modulo1& link, Dialogs& dialogs,
                                 TabellaGrafico& tabella, QObject* parent)
    : QObject(parent), m_ui(ui), m_link(link), m_dialogs(dialogs), m_tabella(tabella)
{
    m_continua = {ui.continua_0,  ui.continua_1,  ui.continua_2,  ui.continua_3,
                  ui.continua_4,  ui.continua_5,  ui.continua_6,  ui.continua_7,
                  ui.continua_8,  ui.continua_9,  ui.continua_10, ui.continua_11,
                  ui.continua_12, ui.continua_13, ui.continua_14, ui.continua_15};
    m_etichette = {ui.LABCANALI_0,  ui.LABCANALI_1,  ui.LABCANALI_2,  ui.LABCANALI_3,
                   ui.LABCANALI_4,  ui.LABCANALI_5,  ui.LABCANALI_6,  ui.LABCANALI_7,
                   ui.LABCANALI_8,  ui.LABCANALI_9,  ui.LABCANALI_10, ui.LABCANALI_11,
                   ui.LABCANALI_12, ui.LABCANALI_13, ui.LABCANALI_14, ui.LABCANALI_15};
    // The four texts holding how many channels each multiplexer has; leggi reads the count from
    // them.
    m_mux = {ui.MUX_0, ui.MUX_1, ui.MUX_2, ui.MUX_3};

    const QList<QPushButton*> letture = {ui.MISCONTINUA_0, ui.MISCONTINUA_1, ui.MISCONTINUA_2,
                                         ui.MISCONTINUA_3};
    const QList<QPushButton*> temperature = {ui.MISCONTINUA_TEMP_0, ui.MISCONTINUA_TEMP_1,
                                             ui.MISCONTINUA_TEMP_2, ui.MISCONTINUA_TEMP_3};
    // Each lambda captures n by value, so button n always reads multiplexer n.
    for (int n = 0; n < 4; ++n) {
        connect(letture[n], &QPushButton::clicked, this, [this, n] { MISCONTINUA(n); });
        connect(temperature[n], &QPushButton::clicked, this, [this, n] { MISCONTINUA_TEMP(n); });
    }
    connect(ui.cmdApriMisuraContinua_0, &QPushButton::clicked, this,
            [this] { cmdApriMisuraContinua(0); });
    connect(ui.registradasolo, &QPushButton::clicked, this, &LetturaContinua::registradasolo);
    connect(ui.CONTAIMP, &QPushButton::clicked, this, &LetturaContinua::CONTAIMP);
}

void LetturaContinua::MISCONTINUA(int n)
{
    leggi(n, false);
}

void LetturaContinua::MISCONTINUA_TEMP(int n)
{
    leggi(n, true);
}

// Model 0 gets the fixed pattern; any other model shows the value as plain text.
QString LetturaContinua::testoLettura(const QString& risposta, int modello)
{
    const double v = TextForms::value(risposta);
    return modello == 0 ? TextForms::format(v, u"######0.0##") : TextForms::plainText(v);
}

// Both bounds are inclusive: -30 and 80 are still shown; anything past them gives "**N.F.**".
QString LetturaContinua::testoTemperatura(const QString& risposta)
{
    const double t = TextForms::value(risposta);
    if (t < -30 || t > 80)
        return QStringLiteral("**N.F.**");
    return TextForms::format(t, u"000.0");
}

// Red marks the box whose pair is awaited. The index is the loop counter, not the position the
// logger reports.
void LetturaContinua::coloraEtichetta(int i, bool inAttesa)
{
    QLabel* l = m_etichette.at(i);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, inAttesa ? Qt::red : Qt::black);
    l->setPalette(p);
}

// An index outside the four multiplexers returns without touching the form. Only readings flush
// the receive buffer first.
void LetturaContinua::leggi(int n, bool temperature)
{
    if (n < 0 || n >= m_mux.size())
        return;
    const GuardiaOperazioni::Operazione operazione(m_link.guardia());
    if (!operazione)
        return;
    if (!temperature)
        m_link.Svuota_Buffer();
    for (int i = 0; i < Posizioni; ++i) {
        // Labels are renumbered across multiplexers: multiplexer 2, box 3 shows "CH35" (16 × 2 +
        // 3).
        m_etichette[i]->setText(QStringLiteral("CH") + TextForms::signedText(Posizioni * n + i));
        m_continua[i]->setText(NonLetto);
    }
    m_link.Invia_Comando(temperature ? QStringLiteral("t") : QStringLiteral("p"),
                         TextForms::signedText(n) + QLatin1Char(','));

    // A multiplexer has 16 positions: more pairs than that are not awaited.
    const double k = std::min<double>(TextForms::value(m_mux[n]->text()), Posizioni);
    // k is a double: a count of 5 runs i = 0…4; 2.5 runs i = 0 and 1; 0, a negative or an empty
    // count reads no pair.
    for (int i = 0; i <= k - 1; ++i) {
        coloraEtichetta(i, true);
        const QString posizione = m_link.Leggi_Risposta();
        // After an interruption on the position, the value is not asked for.
        const QString lettura = m_link.Interrotto() ? QString() : m_link.Leggi_Risposta();
        coloraEtichetta(i, false);
        // A silent logger or a broken line: the boxes not yet filled keep
        // "N.R." instead of waiting out a time-out for every field.
        if (m_link.Interrotto())
            break;
        // The box follows the reported position, rounded to the nearest whole number. A repeated
        // position overwrites the earlier value.
        const double c = std::nearbyint(TextForms::value(posizione));
        if (c < 0 || c >= Posizioni)
            continue; // no box for that position
        m_continua[int(c)]->setText(temperature ? testoTemperatura(lettura)
                                                : testoLettura(lettura, m_link.ModelloDatalogger));
    }
}

// The window is built only when m_misCont is null, with the button's top window as parent.
// QualeMux is always reset to 0 before showing.
void LetturaContinua::cmdApriMisuraContinua(int indice)
{
    Q_UNUSED(indice);
    if (!m_misCont) {
        QWidget* finestra = m_ui.cmdApriMisuraContinua_0->window();
        m_misCont = new MisCont(m_link, m_dialogs, m_tabella, finestra);
    }
    m_misCont->QualeMux = 0;
    m_misCont->show();
    m_misCont->raise();
    m_misCont->activateWindow();
}

void LetturaContinua::registradasolo()
{
    const GuardiaOperazioni::Operazione operazione(m_link.guardia());
    if (!operazione)
        return;
    m_link.Svuota_Buffer();
    m_link.Invia_Comando(QStringLiteral("^"), QString());
}

// No buffer flush here, unlike registradasolo: one reply is read and shown in Text2 as it comes.
void LetturaContinua::CONTAIMP()
{
    const GuardiaOperazioni::Operazione operazione(m_link.guardia());
    if (!operazione)
        return;
    m_link.Invia_Comando(QStringLiteral("L"), QStringLiteral(","));
    m_ui.Text2->setText(m_link.Leggi_Risposta());
}
