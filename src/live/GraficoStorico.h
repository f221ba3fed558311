#pragma once

#include <QDate>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <memory>

class Dialogs;
class QCategoryAxis;
class QChart;
class QCheckBox;
class QValueAxis;
class TabellaGrafico;

namespace Ui {
class GraficoStorico;
}

// "Grafici" of the yearly file: the ticked channels between the days "dal"
// and "al" (either may be empty), and the export of exactly what is drawn to
// a semicolon-separated file for a spreadsheet. The table is loaded before
// the window opens; the window keeps the drawn table until the next drawing.
class GraficoStorico : public QWidget
{
    Q_OBJECT
public:
    // righeScartate: the file's lines the loader skipped, shown when not 0.
    GraficoStorico(const TabellaGrafico& tabella, Dialogs& dialogs, int righeScartate,
                   QWidget* parent = nullptr);
    ~GraficoStorico() override;

    std::unique_ptr<Ui::GraficoStorico> ui;

    bool controlla_date();
    void popola_grafico();
    void cmdDisegna();
    void cmdEsporta();
    void cmdChiudi();

    // One box per channel of the file (chkCH_0 ... chkCH_n-1).
    QCheckBox* chkCH(int m) const { return m_chkCH.at(m); }
    int caselle() const { return int(m_chkCH.size()); }

    // The table of the last drawing (T: date and time, then the ticked
    // channels; the single cell "0" for an empty chart), its channels and
    // the step of the time labels.
    const QList<QStringList>& tabellaDisegnata() const { return m_T; }
    const QList<int>& canaliDisegnati() const { return m_canali; }
    int passoEtichette() const { return m_passo; }
    QChart* grafico() const;

signals:
    void chiuso();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void svuota();
    void disegna();

    const TabellaGrafico& m_tabella;
    Dialogs& m_dialogs;
    QList<QCheckBox*> m_chkCH;
    QList<QDate> m_giorni; // the day of each data row, row 1 first
    QCategoryAxis* m_asseX;
    QValueAxis* m_asseY;

    QList<QStringList> m_T{{QStringLiteral("0")}};
    QList<int> m_canali;
    int m_passo = 1;
};
