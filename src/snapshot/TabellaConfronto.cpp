/*
 * Builds a read-only comparison grid and fills it. mostra writes one row per Differenze::Riga into
 * the columns Gruppo through Stato, and gives differing rows a background colour and bold text.
 * impostaEsito then writes one cell in the Esito column. That cell exists only when the table was
 * built with conEsito and mostra has already created the row.
 */
#include "snapshot/TabellaConfronto.h"

#include <QHeaderView>

TabellaConfronto::TabellaConfronto(bool conEsito, QWidget* parent) : QTableWidget(parent)
{
    QStringList intestazioni = {QStringLiteral("Gruppo"), QStringLiteral("Impostazione"),
                                QStringLiteral("Nel file"), QStringLiteral("Nel datalogger"),
                                QStringLiteral("Stato")};
    // Esito is the last enum value, so appending its header makes the column index match. Without
    // conEsito the table has five columns and Esito has none.
    if (conEsito)
        intestazioni << QStringLiteral("Esito");
    setColumnCount(intestazioni.size());
    setHorizontalHeaderLabels(intestazioni);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAlternatingRowColors(false);
    verticalHeader()->setVisible(false);
    // Columns as wide as their texts, a scroll bar when they are wider than
    // the window: no outcome is cut short.
    horizontalHeader()->setStretchLastSection(false);
}

// The same colour marks differing rows in mostra and failed outcomes in impostaEsito.
QColor TabellaConfronto::coloreDiversa()
{
    return QColor(0xFF, 0xC8, 0xC8);
}

void TabellaConfronto::mostra(const QList<Differenze::Riga>& righe, const QStringList& titoli)
{
    // Setting the row count drops the rows beyond the new size; the loop then overwrites every
    // kept cell with a new item.
    setRowCount(int(righe.size()));
    for (int r = 0; r < righe.size(); ++r) {
        const Differenze::Riga& riga = righe[r];
        // The texts are in enum order, so testi[c] belongs to column c. An out-of-range group
        // index, such as -1, or 2 with two titles, leaves the group cell empty. A missing side
        // shows assente() rather than an empty value.
        const QString testi[] = {
            riga.gruppo >= 0 && riga.gruppo < titoli.size() ? titoli[riga.gruppo] : QString(),
            riga.nome, riga.nelFile ? riga.file : assente(),
            riga.nelDatalogger ? riga.datalogger : assente(),
            riga.diversa() ? QStringLiteral("DIVERSA") : QStringLiteral("uguale")};
        // c stops at Stato, so the Esito column is left for impostaEsito.
        for (int c = 0; c <= Stato; ++c) {
            auto* cella = new QTableWidgetItem(testi[c]);
            if (riga.diversa()) {
                cella->setBackground(coloreDiversa());
                QFont grassetto = cella->font();
                grassetto.setBold(true);
                cella->setFont(grassetto);
            }
            setItem(r, c, cella);
        }
    }
    resizeColumnsToContents();
}

void TabellaConfronto::impostaEsito(int riga, const QString& testo, bool riuscito)
{
    // A successful outcome keeps the default background; only a failure is coloured.
    auto* cella = new QTableWidgetItem(testo);
    if (!riuscito)
        cella->setBackground(coloreDiversa());
    setItem(riga, Esito, cella);
    // Only the outcome column is resized; the others keep the widths mostra gave them.
    resizeColumnToContents(Esito);
}
