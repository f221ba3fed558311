/*
 * Builds the restore window from the rows passed in and the list of groups to offer. It shows one
 * tick box per group, labelled with how many rows fall in that group, then the grid of rows, then
 * Ripristina and Chiudi. Ripristina only emits ripristinoRichiesto; the receiver reads scelti()
 * and reports results back through mostraEsito per row and mostraRiepilogo for the whole.
 * m_caselle keeps the boxes in the order of the Scelta list.
 */
#include "snapshot/FinestraRipristino.h"

#include "snapshot/TabellaConfronto.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

FinestraRipristino::FinestraRipristino(const QString& file, const QList<Differenze::Riga>& righe,
                                       const QStringList& titoli, const QList<Scelta>& gruppi,
                                       QWidget* parent)
    : QWidget(parent, Qt::Window), m_tabella(new TabellaConfronto(true, this)),
      m_riepilogo(new QLabel(this)),
      m_ripristina(new QPushButton(QStringLiteral("Ripristina"), this))
{
    setObjectName(QStringLiteral("FinestraRipristino"));
    setWindowTitle(QStringLiteral("Ripristina configurazione"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* nomeFile =
        new QLabel(QStringLiteral("File: %1").arg(QDir::toNativeSeparators(file)), this);
    nomeFile->setObjectName(QStringLiteral("file"));
    nomeFile->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_riepilogo->setObjectName(QStringLiteral("riepilogo"));
    m_riepilogo->setWordWrap(true);
    // The number shown is righe.size(), every row passed in, including rows of groups no box
    // offers.
    m_riepilogo->setText(QStringLiteral("Impostazioni del datalogger diverse dal file: %1. "
                                        "Scegliere i gruppi da scrivere.")
                             .arg(righe.size()));

    auto* riquadro = new QGroupBox(QStringLiteral("Gruppi da ripristinare"), this);
    riquadro->setObjectName(QStringLiteral("gruppi"));
    auto* elenco = new QVBoxLayout(riquadro);
    for (const Scelta& scelta : gruppi) {
        // Rows are matched to a choice by group index. A row whose group has no Scelta still
        // appears in the grid but is counted under no box.
        qsizetype quante = 0;
        for (const Differenze::Riga& riga : righe)
            quante += riga.gruppo == scelta.gruppo ? 1 : 0;
        // Example: a group with one row reads "Titolo (1 impostazione)"; with four rows it reads
        // "Titolo (4 impostazioni)".
        auto* casella = new QCheckBox(
            QStringLiteral("%1 (%2 %3)")
                .arg(scelta.titolo)
                .arg(quante)
                .arg(quante == 1 ? QStringLiteral("impostazione") : QStringLiteral("impostazioni")),
            riquadro);
        casella->setObjectName(QStringLiteral("gruppo_%1").arg(scelta.gruppo));
        // A group flagged azzeraMemoria starts unticked, so writing it needs a deliberate tick;
        // every other group starts ticked.
        casella->setChecked(!scelta.azzeraMemoria);
        elenco->addWidget(casella);
        m_caselle.append({scelta.gruppo, casella});
        if (scelta.azzeraMemoria) {
            auto* avviso = new QLabel(
                QStringLiteral("Attenzione: scrivere il numero dei canali azzera la memoria dei "
                               "dati del datalogger. Va confermato una seconda volta."),
                riquadro);
            avviso->setObjectName(QStringLiteral("avviso_%1").arg(scelta.gruppo));
            avviso->setWordWrap(true);
            avviso->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
            avviso->setIndent(20);
            elenco->addWidget(avviso);
        }
    }

    m_tabella->setObjectName(QStringLiteral("tabella"));
    m_tabella->setAccessibleName(QStringLiteral("Impostazioni diverse dal file"));
    m_tabella->mostra(righe, titoli);

    m_ripristina->setObjectName(QStringLiteral("ripristina"));
    auto* chiudi = new QPushButton(QStringLiteral("Chiudi"), this);
    chiudi->setObjectName(QStringLiteral("chiudi"));
    // The button only emits a signal; nothing here writes to the logger.
    connect(m_ripristina, &QPushButton::clicked, this, &FinestraRipristino::ripristinoRichiesto);
    connect(chiudi, &QPushButton::clicked, this, &QWidget::close);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(m_ripristina);
    pulsanti->addWidget(chiudi);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(nomeFile);
    layout->addWidget(m_riepilogo);
    layout->addWidget(riquadro);
    layout->addWidget(m_tabella, 1);
    layout->addLayout(pulsanti);
    resize(1000, 650);
}

QList<int> FinestraRipristino::scelti() const
{
    // Ticked groups come back in box order, which is the order of the Scelta list given to the
    // constructor.
    QList<int> gruppi;
    for (const auto& [gruppo, casella] : m_caselle)
        if (casella->isChecked())
            gruppi << gruppo;
    return gruppi;
}

QCheckBox* FinestraRipristino::casella(int gruppo) const
{
    // Linear search returning the first box for that group, or null when no Scelta named it.
    for (const auto& [g, casella] : m_caselle)
        if (g == gruppo)
            return casella;
    return nullptr;
}

void FinestraRipristino::mostraEsito(int riga, const QString& testo, bool riuscito)
{
    // Forwards to the grid, with riga as the grid's own row index.
    m_tabella->impostaEsito(riga, testo, riuscito);
}

void FinestraRipristino::mostraRiepilogo(const QString& testo)
{
    m_riepilogo->setText(testo);
}
