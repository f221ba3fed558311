#pragma once

#include "snapshot/Differenze.h"

#include <QTableWidget>

// The grid of a comparison: one row per setting with its group, the file's
// value and the logger's, and whether they differ; a differing row stands
// out in colour and says so in words, so it is told by ear as well as by eye.
// A restore adds a column with each setting's outcome.
class TabellaConfronto : public QTableWidget
{
    Q_OBJECT
public:
    enum Colonna
    {
        Gruppo,
        Impostazione,
        NelFile,
        NelDatalogger,
        Stato,
        Esito
    };

    explicit TabellaConfronto(bool conEsito, QWidget* parent = nullptr);

    // titoli: the groups' titles, by group index.
    void mostra(const QList<Differenze::Riga>& righe, const QStringList& titoli);
    void impostaEsito(int riga, const QString& testo, bool riuscito);

    static QString assente() { return QStringLiteral("(assente)"); }
    static QColor coloreDiversa();
};
