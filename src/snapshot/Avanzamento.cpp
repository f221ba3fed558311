/*
 * Drives the progress window and holds the cancel flag. The operation calls inizia once with the
 * number of settings, then calls passo before each setting, and stops at the first false. Pressing
 * Annulla only sets the flag and disables the button, so the setting under way finishes and the
 * next passo refuses.
 */
#include "snapshot/Avanzamento.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

Avanzamento::Avanzamento(const QString& titolo, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_barra(new QProgressBar(this)), m_voce(new QLabel(this)),
      m_annulla(new QPushButton(QStringLiteral("Annulla"), this))
{
    setObjectName(QStringLiteral("Avanzamento"));
    setWindowTitle(titolo);
    // The operation's own windows stay out of reach until it ends; "Annulla"
    // stays in reach, as the waits for the logger take the user's input.
    setWindowModality(Qt::ApplicationModal);
    m_voce->setObjectName(QStringLiteral("voce"));
    m_voce->setAccessibleDescription(QStringLiteral("Impostazione in corso"));
    m_voce->setMinimumWidth(420);
    m_barra->setObjectName(QStringLiteral("barra"));
    m_barra->setAccessibleName(QStringLiteral("Avanzamento"));
    m_annulla->setObjectName(QStringLiteral("annulla"));
    // The flag is only ever set, never cleared, so one window serves a single operation.
    connect(m_annulla, &QPushButton::clicked, this, [this] {
        m_annullata = true;
        m_annulla->setEnabled(false);
        m_voce->setText(QStringLiteral("Annullamento dopo l'impostazione in corso…"));
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_voce);
    layout->addWidget(m_barra);
    layout->addWidget(m_annulla, 0, Qt::AlignRight);
}

void Avanzamento::inizia(int totale)
{
    m_barra->setRange(0, totale);
    m_barra->setValue(0);
    show();
    raise();
}

bool Avanzamento::passo(int indice, const QString& cosa)
{
    if (m_annullata)
        return false;
    m_barra->setValue(indice);
    m_voce->setText(cosa);
    // The flag is read again after the signal, because a slot handling passoIniziato may let the
    // user press Annulla before passo returns.
    emit passoIniziato(indice, cosa);
    return !m_annullata;
}
