/*
 * Builds the directory of remote loggers as seven stacked pages of ten rows. Each row is a
 * selection button and four text boxes, with the column captions in grid row 0. A row of page
 * buttons ("1-10", "11-20", …) picks the page shown. One exclusive button group spans all seventy
 * entries, so exactly one entry can be selected; selecting it recolours every box and emits
 * selezionata. elenco and impostaElenco copy all texts out and in by entry index and column.
 */
#include "remote/ElencoCentraline.h"

#include "common/FieldColours.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// Used only to build object names, such as "Telefono_12".
const char* const NomiColonne[ElencoRemoto::Colonne] = {"Nome", "Telefono", "Scadenza", "Uldata"};
// The background of every box outside the selected entry.
const QColor Giallo(255, 255, 0);

// Pages whose rows run with the highest entry at the top.
bool discendente(int pagina)
{
    // On these pages rigaDi puts the tenth entry of the page at the top.
    return pagina == 1 || pagina == 3 || pagina == 4 || pagina == 6;
}

} // namespace

// k is the entry's place within its page. On a descending page, k = 3 goes to row 6 and k = 9 to
// row 0; otherwise row equals k.
int ElencoCentraline::rigaDi(int voce)
{
    const int k = voce % ElencoRemoto::VociPerPagina;
    return discendente(paginaDi(voce)) ? ElencoRemoto::VociPerPagina - 1 - k : k;
}

// Pages 0–4 are titled "Centraline" and pages 5–6 "Datalogger"; every page gets the same captions.
ElencoCentraline::Intestazioni
ElencoCentraline::Intestazioni::colonneUguali(const QStringList& colonne)
{
    Intestazioni t;
    for (int p = 0; p < ElencoRemoto::Pagine; ++p) {
        t.pagine[p] = p < 5 ? QStringLiteral("Centraline") : QStringLiteral("Datalogger");
        t.colonne[p] = colonne;
    }
    return t;
}

ElencoCentraline::ElencoCentraline(QWidget* parent) : QWidget(parent)
{
    // The stacked layout has no parent until it is added to colonna below.
    m_pagine = new QStackedLayout;
    m_gruppoSel = new QButtonGroup(this);
    QFont grassetto = font();
    grassetto.setBold(true);

    for (int p = 0; p < ElencoRemoto::Pagine; ++p) {
        QGroupBox* cornice = new QGroupBox(this);
        cornice->setObjectName(QStringLiteral("Centraline_%1").arg(p));
        Centraline[p] = cornice;
        auto* griglia = new QGridLayout(cornice);
        for (int c = 0; c < ElencoRemoto::Colonne; ++c) {
            QLabel* titolo = new QLabel(cornice);
            titolo->setObjectName(QStringLiteral("Titolo_%1_%2").arg(p).arg(c));
            titolo->setAlignment(Qt::AlignCenter);
            m_titoli[p][c] = titolo;
            griglia->addWidget(titolo, 0, c + 1);
        }
        for (int k = 0; k < ElencoRemoto::VociPerPagina; ++k) {
            // One is added to the row because grid row 0 holds the captions.
            const int i = p * ElencoRemoto::VociPerPagina + k;
            const int riga = rigaDi(i) + 1;
            QRadioButton* sel = new QRadioButton(cornice);
            sel->setObjectName(QStringLiteral("Sel_%1").arg(i));
            // The entry index is the button's id, so idClicked hands seleziona the entry number.
            m_gruppoSel->addButton(sel, i);
            Sel[i] = sel;
            griglia->addWidget(sel, riga, 0);
            for (int c = 0; c < ElencoRemoto::Colonne; ++c) {
                QLineEdit* casella = new QLineEdit(cornice);
                casella->setObjectName(
                    QStringLiteral("%1_%2").arg(QLatin1String(NomiColonne[c])).arg(i));
                casella->setFont(grassetto);
                casella->setMinimumWidth(c == 0 ? 200 : 130);
                caselle[i][c] = casella;
                griglia->addWidget(casella, riga, c + 1);
            }
        }
        // Text columns are 1 to Colonne, since column 0 holds the selection buttons. The name
        // column stretches twice as much as the others.
        griglia->setColumnStretch(1, 2);
        for (int c = 2; c <= ElencoRemoto::Colonne; ++c)
            griglia->setColumnStretch(c, 1);
        m_pagine->addWidget(cornice);
    }

    auto* scelta = new QHBoxLayout;
    auto* gruppoPagine = new QButtonGroup(this);
    for (int p = 0; p < ElencoRemoto::Pagine; ++p) {
        // Page 2, for example, is labelled "21-30".
        const int primo = p * ElencoRemoto::VociPerPagina + 1;
        QRadioButton* opzione = new QRadioButton(
            QStringLiteral("%1-%2").arg(primo).arg(primo + ElencoRemoto::VociPerPagina - 1), this);
        opzione->setObjectName(QStringLiteral("Primi10_%1").arg(p));
        gruppoPagine->addButton(opzione, p);
        Primi10[p] = opzione;
        scelta->addWidget(opzione);
    }
    scelta->addStretch();

    auto* colonna = new QVBoxLayout(this);
    colonna->setContentsMargins(0, 0, 0, 0);
    colonna->addLayout(m_pagine);
    colonna->addLayout(scelta);

    connect(gruppoPagine, &QButtonGroup::idClicked, this, &ElencoCentraline::mostraPagina);
    connect(m_gruppoSel, &QButtonGroup::idClicked, this, &ElencoCentraline::seleziona);
    Primi10[0]->setChecked(true);
    mostraPagina(0);
    colora();
}

// value(c) yields an empty caption when the list is shorter than four. Accessible names read like
// "Telefono 5": the trimmed caption and the entry number from 1.
void ElencoCentraline::impostaIntestazioni(const Intestazioni& intestazioni)
{
    for (int p = 0; p < ElencoRemoto::Pagine; ++p) {
        Centraline[p]->setTitle(intestazioni.pagine[p]);
        for (int c = 0; c < ElencoRemoto::Colonne; ++c)
            m_titoli[p][c]->setText(intestazioni.colonne[p].value(c));
        // Each box is named by its column caption and the entry's number.
        for (int k = 0; k < ElencoRemoto::VociPerPagina; ++k) {
            const int i = p * ElencoRemoto::VociPerPagina + k;
            const QString numero = QString::number(i + 1);
            Sel[i]->setAccessibleName(QStringLiteral("Seleziona ") + numero);
            for (int c = 0; c < ElencoRemoto::Colonne; ++c)
                caselle[i][c]->setAccessibleName(intestazioni.colonne[p].value(c).trimmed() +
                                                 QLatin1Char(' ') + numero);
        }
    }
}

Elenco ElencoCentraline::elenco() const
{
    Elenco e;
    for (int i = 0; i < ElencoRemoto::Voci; ++i)
        for (int c = 0; c < ElencoRemoto::Colonne; ++c)
            e[i][c] = caselle[i][c]->text();
    return e;
}

void ElencoCentraline::impostaElenco(const Elenco& elenco)
{
    for (int i = 0; i < ElencoRemoto::Voci; ++i)
        for (int c = 0; c < ElencoRemoto::Colonne; ++c)
            caselle[i][c]->setText(elenco[i][c]);
}

// Also ticks the page button, so a call from code keeps the buttons and the shown page in step.
void ElencoCentraline::mostraPagina(int pagina)
{
    m_pagina = pagina;
    Primi10[pagina]->setChecked(true);
    m_pagine->setCurrentIndex(pagina);
}

// Does not switch to the entry's page. The whole list is recoloured before selezionata is emitted.
void ElencoCentraline::seleziona(int voce)
{
    m_alfa = voce;
    Sel[voce]->setChecked(true);
    colora();
    emit selezionata(voce);
}

// All four boxes of the selected entry get the edited colour; all other boxes turn yellow.
void ElencoCentraline::colora()
{
    for (int i = 0; i < ElencoRemoto::Voci; ++i)
        for (QLineEdit* casella : caselle[i])
            FieldColours::setBackground(casella,
                                        i == m_alfa ? FieldColours::editedColour() : Giallo);
}
