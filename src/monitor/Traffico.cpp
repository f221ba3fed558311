/*
 * Shows the link recorder's chunks as text lines, refreshed by a 200 ms timer that appends only
 * what was recorded since the last refresh. m_mostrate holds the recorder's running total at that
 * refresh; the difference is the number of new chunks. After each append the top of the view is
 * trimmed, so the screen never holds more lines than the recorder keeps. Changing the time or
 * hexadecimal option rebuilds every line. The window registers as an observer on construction and
 * unregisters on destruction. Saving writes every kept chunk at full length, while the screen cuts
 * long chunks.
 */
#include "monitor/Traffico.h"

#include "common/Dialogs.h"
#include "common/FunzioniAvanzate.h"
#include "link/FormaTraffico.h"
#include "link/RegistroTraffico.h"
#include "ui_Traffico.h"

#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QSaveFile>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Often enough to look live, seldom enough that a fast download is not slowed
// by the screen.
constexpr int IntervalloMs = 200;
// A long chunk (a download reads thousands of bytes at once) shows its start
// on screen: laying out lines of megabytes would slow the download. The saved
// file holds every byte.
constexpr qsizetype ByteMostrati = 256;

} // namespace

Traffico::Traffico(RegistroTraffico& registro, Dialogs& dialogs, FunzioniAvanzate& funzioni,
                   QWidget* parent)
    : QWidget(parent, Qt::Window), ui(std::make_unique<Ui::Traffico>()), m_registro(registro),
      m_dialogs(dialogs)
{
    ui->setupUi(this);
    // The lines are Latin text in a fixed font, which needs no text shaping;
    // skipping it makes laying out and drawing a fast download's lines cheaper.
    QFont carattere = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    carattere.setStyleStrategy(QFont::PreferNoShaping);
    ui->txtTraffico->setFont(carattere);
    // The view drops its own oldest lines past the recorder's bound of entries.
    ui->txtTraffico->setMaximumBlockCount(RegistroTraffico::VociMassime);

    // The log-file frame is handed to the advanced functions; the box and folder show the
    // recorder's current state.
    funzioni.governa({ui->FrameFile});
    ui->chkFile->setChecked(m_registro.suFile());
    ui->txtCartellaFile->setText(m_registro.cartellaFile());

    m_registro.aggiungiOsservatore();
    // Chunks recorded before the window opened are not appended; only a rebuild (ridisegna) shows
    // them.
    m_mostrate = m_registro.totale();

    // Unpausing catches up at once rather than at the next tick.
    connect(ui->chkPausa, &QCheckBox::toggled, this, [this](bool pausa) {
        if (!pausa)
            aggiorna();
        mostraStato();
    });
    connect(ui->cmdPulisci, &QPushButton::clicked, this, &Traffico::Pulisci);
    connect(ui->chkOra, &QCheckBox::toggled, this, &Traffico::ridisegna);
    connect(ui->chkEsadecimale, &QCheckBox::toggled, this, &Traffico::ridisegna);
    connect(ui->cmdTrova, &QPushButton::clicked, this, &Traffico::Trova);
    connect(ui->txtTrova, &QLineEdit::returnPressed, this, &Traffico::Trova);
    connect(ui->cmdSalva, &QPushButton::clicked, this, &Traffico::Salva);
    // Connected to clicked, not toggled: the setChecked(false) calls inside registraSuFile do not
    // call it again.
    connect(ui->chkFile, &QCheckBox::clicked, this, &Traffico::registraSuFile);
    // The chosen folder only fills the text; it is used when the box is next ticked.
    connect(ui->cmdCartellaFile, &QToolButton::clicked, this, [this] {
        const QString cartella = QFileDialog::getExistingDirectory(
            this, QStringLiteral("Cartella del file di registro"), ui->txtCartellaFile->text());
        if (!cartella.isEmpty())
            ui->txtCartellaFile->setText(QDir::toNativeSeparators(cartella));
    });
    connect(&m_timer, &QTimer::timeout, this, &Traffico::aggiorna);
    m_timer.start(IntervalloMs);
    mostraStato();
}

// A null QPointer builds a new window with no parent. WA_DeleteOnClose deletes it on close and
// nulls the pointer, so the next call opens a fresh one.
void Traffico::mostra(QPointer<Traffico>& finestra, RegistroTraffico& registro, Dialogs& dialogs,
                      FunzioniAvanzate& funzioni)
{
    if (!finestra) {
        finestra = new Traffico(registro, dialogs, funzioni);
        finestra->setAttribute(Qt::WA_DeleteOnClose);
    }
    finestra->show();
    finestra->raise();
}

Traffico::~Traffico()
{
    m_registro.togliOsservatore();
}

// Passes -1 as the length when intera is set, otherwise at most ByteMostrati bytes.
QString Traffico::testoRiga(qsizetype indice, bool intera) const
{
    return FormaTraffico::riga(m_registro.voci()[static_cast<size_t>(indice)],
                               ui->chkOra->isChecked(), ui->chkEsadecimale->isChecked(),
                               intera ? -1 : ByteMostrati);
}

void Traffico::aggiorna()
{
    if (ui->chkPausa->isChecked())
        return;
    // Zero or less means nothing new, for instance just after Pulisci has reset m_mostrate.
    const qint64 nuove = m_registro.totale() - m_mostrate;
    if (nuove <= 0)
        return;
    const qsizetype tenute = static_cast<qsizetype>(m_registro.voci().size());
    QStringList righe;
    // Only the newest min(nuove, tenute) kept entries are formatted. With 20 new of 300 kept it
    // takes indices 280–299; with 500 new of 300 kept it takes all 300.
    for (qsizetype i = tenute - qMin<qint64>(nuove, tenute); i < tenute; ++i)
        righe.append(testoRiga(i));
    // The whole batch goes in with one append instead of one per line.
    ui->txtTraffico->appendPlainText(righe.join(QLatin1Char('\n')));
    tagliaInCima();
    m_mostrate = m_registro.totale();
    mostraStato();
}

void Traffico::tagliaInCima()
{
    // The recorder dropped its oldest chunks past its bounds: their lines go
    // too, so the screen shows what "Salva…" writes.
    QTextDocument* documento = ui->txtTraffico->document();
    // With 1000 lines on screen and 950 kept entries, the cursor selects from the start across 50
    // blocks, and those first 50 lines are removed.
    const int troppe = documento->blockCount() - static_cast<int>(m_registro.voci().size());
    if (troppe <= 0)
        return;
    QTextCursor cursore(documento);
    cursore.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, troppe);
    cursore.removeSelectedText();
}

void Traffico::ridisegna()
{
    QStringList righe;
    const qsizetype tenute = static_cast<qsizetype>(m_registro.voci().size());
    for (qsizetype i = 0; i < tenute; ++i)
        righe.append(testoRiga(i));
    // The cursor is moved to the end, so the view follows the newest line as appending does.
    ui->txtTraffico->setPlainText(righe.join(QLatin1Char('\n')));
    ui->txtTraffico->moveCursor(QTextCursor::End);
    m_mostrate = m_registro.totale();
    mostraStato();
}

// Empties the recorder as well as the screen, so a later Salva writes only what comes after.
void Traffico::Pulisci()
{
    m_registro.svuota();
    ui->txtTraffico->clear();
    m_mostrate = m_registro.totale();
    mostraStato();
}

// An empty search returns false with no message. When nothing is found, the cursor is left at the
// start.
bool Traffico::Trova()
{
    const QString cerca = ui->txtTrova->text();
    if (cerca.isEmpty())
        return false;
    if (ui->txtTraffico->find(cerca))
        return true;
    // From the top again, as a search box does.
    ui->txtTraffico->moveCursor(QTextCursor::Start);
    if (ui->txtTraffico->find(cerca))
        return true;
    ui->lblStato->setText(QStringLiteral("\"%1\" non trovato").arg(cerca));
    return false;
}

void Traffico::Salva()
{
    const QString percorso = m_dialogs.saveFile(
        {QStringLiteral("Salva il traffico"), QString(), QStringLiteral("traffico.txt"),
         QStringLiteral("File di testo (*.txt)"), QStringLiteral("txt")});
    if (percorso.isEmpty())
        return;
    // QSaveFile replaces the target only on commit. A failed open or a short write stops the loop,
    // and the existing file is left as it was.
    QSaveFile file(percorso);
    bool scritto = file.open(QIODevice::WriteOnly);
    const qsizetype tenute = static_cast<qsizetype>(m_registro.voci().size());
    for (qsizetype i = 0; scritto && i < tenute; ++i) {
        // Each line is written in UTF-8 and ended with CR LF.
        const QByteArray riga = testoRiga(i, true).toUtf8() + "\r\n";
        scritto = file.write(riga) == riga.size();
    }
    if (!scritto || !file.commit()) {
        m_dialogs.message(QStringLiteral("Attenzione"),
                          QStringLiteral("Impossibile salvare il file ") + percorso +
                              QStringLiteral(" (") + file.errorString() + QStringLiteral(")."),
                          Dialogs::Icon::Warning);
        return;
    }
    ui->lblStato->setText(QStringLiteral("Salvato in ") + percorso);
}

void Traffico::registraSuFile(bool attiva)
{
    // Unticking passes an empty folder to impostaFile.
    const QString cartella =
        attiva ? QDir::fromNativeSeparators(ui->txtCartellaFile->text().trimmed()) : QString();
    if (attiva && cartella.isEmpty()) {
        m_dialogs.message(QStringLiteral("Attenzione"),
                          QStringLiteral("Scegliere la cartella del file di registro."),
                          Dialogs::Icon::Information);
        ui->chkFile->setChecked(false);
        return;
    }
    if (!m_registro.impostaFile(cartella, DimensioneFile)) {
        m_dialogs.message(
            QStringLiteral("Attenzione"),
            QStringLiteral("Impossibile scrivere il file di registro nella cartella ") +
                QDir::toNativeSeparators(cartella) + QStringLiteral(" (") + m_registro.errore() +
                QStringLiteral(")."),
            Dialogs::Icon::Warning);
        ui->chkFile->setChecked(false);
    }
    mostraStato();
}

void Traffico::mostraStato()
{
    // The count is of entries the recorder keeps, not of lines on screen. A file in use is shown
    // in preference to an earlier error.
    QString testo = QStringLiteral("%1 righe").arg(m_registro.voci().size());
    if (ui->chkPausa->isChecked())
        testo += QStringLiteral(", in pausa");
    if (m_registro.suFile())
        testo += QStringLiteral(", registrazione su file in ") + m_registro.fileCorrente();
    else if (!m_registro.errore().isEmpty())
        testo += QStringLiteral(", file di registro non scritto: ") + m_registro.errore();
    ui->lblStato->setText(testo);
}
