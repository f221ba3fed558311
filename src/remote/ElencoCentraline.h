#pragma once

#include "remote/Elenco.h"

#include <QStringList>
#include <QWidget>

#include <array>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QStackedLayout;

// The directory of remote loggers as the remote windows show it: seven pages
// `Centraline(0..6)` of ten entries, chosen by the options `Primi10(0..6)`
// ("1-10" ... "61-70"). Entry i is a row of the selector `Sel(i)` and four
// boxes `Nome(i)`, `Telefono(i)`, `Scadenza(i)`, `Uldata(i)`; what the four
// columns hold, and their captions, is the window's choice (Intestazioni).
//
// Rows run from top to bottom in ascending entry order on the pages "1-10",
// "21-30" and "51-60", in descending order on the other four. Selecting an
// entry turns its four boxes red and all others yellow.
class ElencoCentraline : public QWidget
{
    Q_OBJECT
public:
    // Column captions per page and the pages' frame captions.
    struct Intestazioni
    {
        std::array<QStringList, ElencoRemoto::Pagine> colonne;
        std::array<QString, ElencoRemoto::Pagine> pagine;

        // The same column captions on every page; the pages "1-10" to
        // "41-50" captioned "Centraline", the last two "Datalogger".
        static Intestazioni colonneUguali(const QStringList& colonne);
    };

    explicit ElencoCentraline(QWidget* parent = nullptr);

    void impostaIntestazioni(const Intestazioni& intestazioni);

    std::array<QGroupBox*, ElencoRemoto::Pagine> Centraline{};
    std::array<QRadioButton*, ElencoRemoto::Pagine> Primi10{};
    std::array<QRadioButton*, ElencoRemoto::Voci> Sel{};
    // The four boxes of each entry, in column order.
    std::array<std::array<QLineEdit*, ElencoRemoto::Colonne>, ElencoRemoto::Voci> caselle{};

    Elenco elenco() const;
    void impostaElenco(const Elenco& elenco);

    // The page shown (`Primi10` click).
    void mostraPagina(int pagina);
    int pagina() const { return m_pagina; }
    // Selects entry i (`Sel` click): `alfa`, the colours, the signal.
    void seleziona(int voce);
    // The selected entry; -1 before any selection.
    int alfa() const { return m_alfa; }

    // The page an entry is on and its row from the top of that page.
    static int paginaDi(int voce) { return voce / ElencoRemoto::VociPerPagina; }
    static int rigaDi(int voce);

signals:
    void selezionata(int voce);

private:
    void colora();

    std::array<std::array<QLabel*, ElencoRemoto::Colonne>, ElencoRemoto::Pagine> m_titoli{};
    QStackedLayout* m_pagine = nullptr;
    QButtonGroup* m_gruppoSel = nullptr;
    int m_pagina = 0;
    int m_alfa = -1;
};
