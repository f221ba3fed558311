#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

// The progress of a reading or writing of the logger's settings: a bar, the
// setting being handled, and "Annulla", which stops the operation before its
// next setting (never inside one: a write cut half-way would leave the logger
// with part of a setting).
class Avanzamento : public QWidget
{
    Q_OBJECT
public:
    explicit Avanzamento(const QString& titolo, QWidget* parent = nullptr);

    // Shows the window with `totale` settings to handle.
    void inizia(int totale);
    // Setting `indice` (from 0) is now handled; false once "Annulla" was
    // pressed: the operation then stops.
    bool passo(int indice, const QString& cosa);
    bool annullata() const { return m_annullata; }

    QProgressBar* barra() const { return m_barra; }
    QLabel* voce() const { return m_voce; }
    QPushButton* annulla() const { return m_annulla; }

signals:
    // Emitted as a setting's turn comes, before it is handled.
    void passoIniziato(int indice, const QString& cosa);

private:
    QProgressBar* m_barra;
    QLabel* m_voce;
    QPushButton* m_annulla;
    bool m_annullata = false;
};
