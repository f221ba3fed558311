/*
 * Builds the comparison window from rows already computed: a selectable label with the file path,
 * a summary of how many rows differ, the grid of rows and a close button. The window deletes
 * itself when closed.
 */
#include "snapshot/FinestraConfronto.h"

#include "snapshot/TabellaConfronto.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

FinestraConfronto::FinestraConfronto(const QString& file, const QList<Differenze::Riga>& righe,
                                     const QStringList& titoli, QWidget* parent)
    : QWidget(parent, Qt::Window), m_tabella(new TabellaConfronto(false, this)),
      m_riepilogo(new QLabel(this))
{
    setObjectName(QStringLiteral("FinestraConfronto"));
    setWindowTitle(QStringLiteral("Confronta con il datalogger"));
    // Deleting on close is what lets the caller's QPointer fall back to null once the user closes
    // the window.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* nomeFile =
        new QLabel(QStringLiteral("File: %1").arg(QDir::toNativeSeparators(file)), this);
    nomeFile->setObjectName(QStringLiteral("file"));
    nomeFile->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A row counts when Riga::diversa holds, that is when one side is missing or the two values
    // differ.
    qsizetype diverse = 0;
    for (const Differenze::Riga& riga : righe)
        diverse += riga.diversa() ? 1 : 0;
    m_riepilogo->setObjectName(QStringLiteral("riepilogo"));
    // Example: 120 rows with 3 differing read "Impostazioni diverse: 3 su 120"; with none, the
    // text states that the logger has all 120 settings of the file.
    m_riepilogo->setText(diverse == 0
                             ? QStringLiteral("Il datalogger ha tutte le %1 impostazioni del file.")
                                   .arg(righe.size())
                             : QStringLiteral("Impostazioni diverse: %1 su %2 (in rosso).")
                                   .arg(diverse)
                                   .arg(righe.size()));
    m_tabella->setObjectName(QStringLiteral("tabella"));
    m_tabella->setAccessibleName(QStringLiteral("Impostazioni del file e del datalogger"));
    m_tabella->mostra(righe, titoli);

    auto* chiudi = new QPushButton(QStringLiteral("Chiudi"), this);
    chiudi->setObjectName(QStringLiteral("chiudi"));
    connect(chiudi, &QPushButton::clicked, this, &QWidget::close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(nomeFile);
    layout->addWidget(m_riepilogo);
    layout->addWidget(m_tabella, 1);
    layout->addWidget(chiudi, 0, Qt::AlignRight);
    resize(1000, 600);
}
