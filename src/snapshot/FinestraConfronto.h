#pragma once

#include "snapshot/Differenze.h"

#include <QWidget>

class QLabel;
class QPushButton;
class TabellaConfronto;

// "Confronta con il datalogger": a snapshot file's settings beside the
// logger's, the differences first in the count and highlighted in the grid.
class FinestraConfronto : public QWidget
{
    Q_OBJECT
public:
    FinestraConfronto(const QString& file, const QList<Differenze::Riga>& righe,
                      const QStringList& titoli, QWidget* parent = nullptr);

    TabellaConfronto* tabella() const { return m_tabella; }
    QLabel* riepilogo() const { return m_riepilogo; }

private:
    TabellaConfronto* m_tabella;
    QLabel* m_riepilogo;
};
