#pragma once

#include "snapshot/Differenze.h"

#include <QList>
#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class TabellaConfronto;

// "Ripristina configurazione": only the settings in which the logger differs
// from the file, a box per group to tick, and "Ripristina". The group that
// erases the data memory when written starts unticked, with a warning.
class FinestraRipristino : public QWidget
{
    Q_OBJECT
public:
    struct Scelta
    {
        int gruppo;
        QString titolo;
        bool azzeraMemoria;
    };

    FinestraRipristino(const QString& file, const QList<Differenze::Riga>& righe,
                       const QStringList& titoli, const QList<Scelta>& gruppi,
                       QWidget* parent = nullptr);

    // The ticked groups.
    QList<int> scelti() const;
    // The tick box of group g, or null.
    QCheckBox* casella(int gruppo) const;
    void mostraEsito(int riga, const QString& testo, bool riuscito);
    void mostraRiepilogo(const QString& testo);

    TabellaConfronto* tabella() const { return m_tabella; }
    QPushButton* pulsanteRipristina() const { return m_ripristina; }
    QLabel* riepilogo() const { return m_riepilogo; }

signals:
    void ripristinoRichiesto();

private:
    QList<std::pair<int, QCheckBox*>> m_caselle;
    TabellaConfronto* m_tabella;
    QLabel* m_riepilogo;
    QPushButton* m_ripristina;
};
