/*
 * Runs incremental downloads to the yearly file, once or every few minutes. scarica wakes the
 * logger with DTR, asks for the channel count, makes sure the file exists, then receives the block
 * between start and end markers and appends it. The logger is told to drop the data only after a
 * successful append. Every exit goes through finisci_recupero_dati, which lowers DTR, waits for
 * the tick and restarts the minute timer when it is on. m_inCorso blocks a second download and a
 * close during one; m_timerAttivo decides which buttons come back. The chart button loads the same
 * yearly file.
 */
#include "download/DatiRimanenti.h"

#include "common/Dialogs.h"
#include "common/FieldColours.h"
#include "common/FunzioniAvanzate.h"
#include "common/TextForms.h"
#include "download/FileAnnuale.h"
#include "download/mFile.h"
#include "link/Clock.h"
#include "link/Modulo1.h"
#include "link/SerialPort.h"
#include "live/CaricaStorico.h"
#include "live/GraficoStorico.h"
#include "live/TabellaGrafico.h"
#include "ui_DatiRimanenti.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QScreen>

#include <cmath>
#include <limits>

namespace {

// Title of the messages shown when the year or the file stops an action.
const QString AzioneAnnullata = QStringLiteral("Azione annullata");
// More channels than the four multiplexers hold is a garbled reply.
constexpr int MassimoCanali = 64;
// The countdown is a 16-bit number of minutes.
constexpr int MassimoMinuti = 32767;

} // namespace

// CustomizeWindowHint with only the title hint gives a title bar with no close button, so the
// window closes only through cmdChiudi.
DatiRimanenti::DatiRimanenti(Modulo1& link, Dialogs& dialogs, FunzioniAvanzate& funzioni,
                             TabellaGrafico& tabella, const QString& cartellaProgramma,
                             std::function<QDateTime()> adesso, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui(std::make_unique<Ui::DatiRimanenti>()), m_link(link), m_dialogs(dialogs),
      m_tabella(tabella), m_cartella(cartellaProgramma), m_adesso(std::move(adesso))
{
    ui->setupUi(this);
    // The window is deleted on close, and its chart with it, as the chart's parent.
    setAttribute(Qt::WA_DeleteOnClose);
    // Red in every colour group, so the countdown stays red while disabled or inactive.
    QPalette rosso = ui->txtProssimo->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        rosso.setColor(g, QPalette::Text, Qt::red);
    ui->txtProssimo->setPalette(rosso);
    FieldColours::setBackground(ui->txtAvviso, FieldColours::toReadColour());
    // The notice comes and goes without the window changing size.
    QSizePolicy politica = ui->txtAvviso->sizePolicy();
    politica.setRetainSizeWhenHidden(true);
    ui->txtAvviso->setSizePolicy(politica);
    funzioni.governa({ui->cmdStart});
    // The filter is what lets a double click re-enable the year box after a download disables it.
    ui->txtAnno->installEventFilter(this);

    // One tick per minute; Timer1_Timer counts the minutes down.
    m_timer1.setInterval(60000);
    connect(&m_timer1, &QTimer::timeout, this, &DatiRimanenti::Timer1_Timer);
    connect(ui->cmdTimer, &QPushButton::clicked, this, &DatiRimanenti::cmdTimer);
    connect(ui->cmdFermaTimer, &QPushButton::clicked, this, &DatiRimanenti::cmdFermaTimer);
    connect(ui->cmdStart, &QPushButton::clicked, this, &DatiRimanenti::cmdStart);
    connect(ui->cmdChiudi, &QPushButton::clicked, this, &DatiRimanenti::cmdChiudi);
    connect(ui->cmdGraf, &QPushButton::clicked, this, &DatiRimanenti::cmdGraf);

    setFixedSize(sizeHint());
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());

    // Load: the year, the logger let sleep, the first DTR tick.
    ui->txtAnno->setText(QString::number(m_adesso().date().year()));
    m_link.porta().setDTREnable(false);
    m_inizioDTR = m_link.orologio().now();
    attendiTickDTR();
    avviso(QStringLiteral("Pronto."));
    ui->cmdStart->setEnabled(true);
    ui->cmdTimer->setEnabled(true);
}

DatiRimanenti::~DatiRimanenti() = default;

QString DatiRimanenti::percorsoFile() const
{
    return FileAnnuale::percorso(m_cartella, int(TextForms::value(ui->txtAnno->text())));
}

void DatiRimanenti::avviso(const QString& testo)
{
    ui->txtAvviso->setText(testo);
    ui->txtAvviso->show();
}

void DatiRimanenti::attendiTickDTR()
{
    // The tick runs every ten seconds from the load; a wait for it lasts
    // until the next one. A pause, so no button is pressed meanwhile.
    Clock& orologio = m_link.orologio();
    // E.g. load at 100 s and now 123 s: 23 / 10 floors to 2, the next tick is 130 and the pause
    // lasts 7 s; at exactly 120 s it lasts a full 10 s.
    const double trascorso = orologio.now() - m_inizioDTR;
    const double prossimo = m_inizioDTR + PeriodoDTR * (std::floor(trascorso / PeriodoDTR) + 1);
    orologio.pause(prossimo - orologio.now());
}

std::optional<int> DatiRimanenti::interoPulito(const QString& testo)
{
    QString cifre = testo.trimmed();
    // Signs and separators are dropped, not rejected: " -1.234 " gives 1234.
    cifre.remove(QLatin1Char('-')).remove(QLatin1Char('.')).remove(QLatin1Char(','));
    if (cifre.isEmpty())
        return std::nullopt;
    for (QChar c : std::as_const(cifre))
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    // Too many digits for an int: larger than anything accepted.
    if (cifre.size() > 9)
        return std::numeric_limits<int>::max();
    return cifre.toInt();
}

void DatiRimanenti::avvia_recupero_dati()
{
    // The receive waits let the window work: a second download must not
    // start inside the first.
    if (m_inCorso)
        return;
    const GuardiaOperazioni::Operazione operazione(m_link.guardia());
    if (!operazione)
        return;
    // The flag is cleared only after scarica returns, whatever path it took.
    m_inCorso = true;
    scarica();
    m_inCorso = false;
}

bool DatiRimanenti::sveglia()
{
    // A broken line makes the wait return an empty text at once: after a few
    // such tries the logger is taken for unreachable.
    for (int tentativo = 0; tentativo < TentativiRisveglio; ++tentativo)
        if (!m_link.Leggi_Fino_A(QStringLiteral("S2")).isEmpty())
            return true;
    return false;
}

void DatiRimanenti::scarica()
{
    // The buffer is emptied before DTR rises.
    m_link.Svuota_Buffer();
    m_link.porta().setDTREnable(true);
    avviso(QStringLiteral("Connessione alla centralina..."));
    if (!sveglia()) {
        interrompi_recupero_dati(QStringLiteral("Centralina non raggiungibile."));
        return;
    }

    // The year box stays locked after the download; a double click frees it.
    ui->txtAnno->setEnabled(false);
    if (ui->txtAnno->text().trimmed().isEmpty()) {
        m_dialogs.message(AzioneAnnullata, QStringLiteral("Specificare l'anno."));
        return;
    }
    const std::optional<int> anno = interoPulito(ui->txtAnno->text());
    // Only four-digit years pass; the box is then rewritten with the cleaned number.
    if (!anno || *anno < 1000 || *anno > 9999) {
        m_dialogs.message(AzioneAnnullata, QStringLiteral("Specificare un anno valido."));
        return;
    }
    ui->txtAnno->setText(QString::number(*anno));

    avviso(QStringLiteral("Richiesta dati alla centralina..."));
    if (!m_link.Invia_Comando(QStringLiteral("H"), QStringLiteral(" 0,"))) {
        finisci_recupero_dati();
        return;
    }
    const QString canali = m_link.Leggi_Risposta();
    // "%%" is taken as no answer and gives 0 channels.
    m_numCanali = canali == QLatin1String("%%") ? 0 : int(TextForms::value(canali));
    // Zero, negative or over-64 counts end the download before any file is touched.
    if (m_numCanali <= 0 || m_numCanali > MassimoCanali) {
        m_numCanali = 0;
        finisci_recupero_dati();
        return;
    }

    ui->cmdGraf->setEnabled(true);
    const QString percorso = percorsoFile();
    mFile file(m_dialogs);
    // A file that exists but is held elsewhere stops the download here.
    if (mFile::File_Esiste(percorso) && file.File_Occupato(percorso))
        return;
    if (!mFile::File_Esiste(percorso)) {
        ui->cmdGraf->setEnabled(false);
        QString errore;
        // A new file's header has as many channel columns as the count just read.
        if (!FileAnnuale::crea(percorso, m_numCanali, &errore)) {
            m_dialogs.message(QStringLiteral("Attenzione"),
                              QStringLiteral("Impossibile creare il file %1\n%2")
                                  .arg(QDir::toNativeSeparators(percorso), errore),
                              Dialogs::Icon::Warning);
            finisci_recupero_dati();
            return;
        }
        ui->cmdGraf->setEnabled(true);
    }

    ui->cmdStart->setEnabled(false);
    ui->cmdChiudi->setEnabled(false);
    avviso(QStringLiteral("Ricezione dati dalla centralina..."));
    if (!m_link.Invia_Comando(QStringLiteral("["), QString())) {
        finisci_recupero_dati();
        return;
    }
    const QString inizio = m_link.Leggi_Risposta();
    // "%%" means timeout; any other answer than the start marker is a receive error.
    if (inizio == QLatin1String("%%")) {
        interrompi_recupero_dati(QStringLiteral("Timeout scaduto."));
        return;
    }
    if (inizio != QLatin1String("***inizio***")) {
        interrompi_recupero_dati(QStringLiteral("Errore nella ricezione dei dati."));
        return;
    }

    const QString blocco = m_link.Leggi_Fino_A(QStringLiteral("***fine***,"));
    if (blocco == QLatin1String("%%")) {
        interrompi_recupero_dati(QStringLiteral("Timeout scaduto."));
        return;
    }
    // A line that broke off is not a blank block: nothing is confirmed.
    if (m_link.ErroreLink()) {
        interrompi_recupero_dati(QStringLiteral("Errore nella ricezione dei dati."));
        return;
    }
    ui->cmdGraf->setEnabled(false);
    if (!blocco.trimmed().isEmpty()) {
        // The block's last two characters are cut before trimming; a block of two characters or
        // fewer is stored as it came.
        const QString testo = blocco.size() > 2 ? blocco.chopped(2).trimmed() : blocco;
        QString errore;
        if (!FileAnnuale::accoda(percorso, testo, &errore)) {
            m_dialogs.message(QStringLiteral("Attenzione"),
                              QStringLiteral("Impossibile scrivere nel file %1\n%2\n"
                                             "I dati restano nella centralina.")
                                  .arg(QDir::toNativeSeparators(percorso), errore),
                              Dialogs::Icon::Warning);
            // Ending here without "]" leaves the block in the logger for the next download.
            finisci_recupero_dati();
            return;
        }
    }

    ui->cmdGraf->setEnabled(true);
    ui->txtAvviso->clear();
    ui->txtAvviso->hide();
    // "]" is sent only once the block is stored or found blank, so the logger drops nothing that
    // was not saved.
    if (m_link.Invia_Comando(QStringLiteral("]"), QString())) {
        m_link.Leggi_Risposta();
        avviso(QStringLiteral("Ultima acquisizione: ") +
               m_adesso().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    }
    finisci_recupero_dati();
}

void DatiRimanenti::finisci_recupero_dati()
{
    m_link.porta().setDTREnable(false);
    attendiTickDTR();
    // While the timer runs, start and close stay off; only stopping the timer frees them.
    ui->cmdChiudi->setEnabled(!m_timerAttivo);
    ui->cmdStart->setEnabled(!m_timerAttivo);
    ui->cmdGraf->setEnabled(true);
    if (m_timerAttivo)
        m_timer1.start();
}

void DatiRimanenti::interrompi_recupero_dati(const QString& testo)
{
    avviso(testo);
    finisci_recupero_dati();
}

void DatiRimanenti::cmdStart()
{
    avvia_recupero_dati();
}

void DatiRimanenti::cmdTimer()
{
    const QString testo = ui->txtTimer->text();
    if (testo.trimmed().isEmpty()) {
        m_dialogs.message(QString(), QStringLiteral("Seleziona un intervallo di tempo in minuti."));
        return;
    }
    // 0 minutes would never come round again; beyond 16 bits the countdown
    // overflows.
    const std::optional<int> minuti = interoPulito(testo);
    if (!minuti || *minuti < 1 || *minuti > MassimoMinuti) {
        m_dialogs.message(QString(),
                          QStringLiteral("Seleziona un intervallo valido di tempo in minuti."));
        return;
    }
    ui->txtTimer->setText(QString::number(*minuti));
    m_minutiMancanti = m_intervalloMinuti = *minuti;

    ui->txtTimer->setEnabled(false);
    ui->cmdTimer->setEnabled(false);
    ui->cmdStart->setEnabled(false);
    ui->cmdChiudi->setEnabled(false);
    ui->cmdFermaTimer->setEnabled(true);
    // The countdown shows 0 while the first download runs at once.
    ui->txtProssimo->setText(QStringLiteral("0"));
    m_timerAttivo = true;

    avvia_recupero_dati();
    // The countdown starts from the full interval after that first download.
    ui->txtProssimo->setText(QString::number(m_intervalloMinuti));
    ui->txtTimer->setEnabled(true);
}

void DatiRimanenti::Timer1_Timer()
{
    // A tick during a download is dropped; finisci_recupero_dati restarts the timer when it ends.
    if (m_inCorso)
        return;
    // Another operation is talking to the logger: this minute counts once
    // it has ended.
    if (m_link.guardia().inCorso()) {
        // The tick is kept for later rather than lost, and replays once the guard is free.
        m_link.guardia().quandoLibera(this, [this] { Timer1_Timer(); });
        return;
    }
    --m_minutiMancanti;
    ui->txtProssimo->setText(QString::number(m_minutiMancanti));
    if (m_minutiMancanti > 0)
        return;
    // No tick while the download runs; its end starts the minute again.
    m_timer1.stop();
    avvia_recupero_dati();
    m_minutiMancanti = m_intervalloMinuti;
    ui->txtProssimo->setText(QString::number(m_minutiMancanti));
    // A download that stopped before its end (a year refused, a busy file
    // given up) did not start the minute again.
    if (m_timerAttivo && !m_timer1.isActive())
        m_timer1.start();
}

void DatiRimanenti::cmdFermaTimer()
{
    ui->txtProssimo->setText(QStringLiteral("---"));
    ui->cmdTimer->setEnabled(true);
    ui->cmdStart->setEnabled(true);
    ui->cmdChiudi->setEnabled(true);
    ui->txtTimer->setEnabled(true);
    ui->cmdFermaTimer->setEnabled(false);
    m_timer1.stop();
    // The countdown goes back to the box's value, read by TextForms::value.
    m_minutiMancanti = int(TextForms::value(ui->txtTimer->text()));
    m_timerAttivo = false;
}

void DatiRimanenti::cmdChiudi()
{
    close();
}

void DatiRimanenti::closeEvent(QCloseEvent* event)
{
    // The window goes only between downloads, and with the timer running
    // only once the user agrees.
    if (m_inCorso) {
        event->ignore();
        return;
    }
    // A running timer needs a Yes; any other answer keeps the window open.
    if (m_timer1.isActive() &&
        m_dialogs.message(QStringLiteral("Attenzione"),
                          QStringLiteral("L'acquisizione dei dati con timer verrà sospesa.\r\n\r\n"
                                         "Chiudere?"),
                          Dialogs::Icon::None, Dialogs::Buttons::YesNo,
                          Dialogs::Answer::Yes) != Dialogs::Answer::Yes) {
        event->ignore();
        return;
    }
    // An accepted close stops the timer, so no tick reaches a window being deleted.
    m_timer1.stop();
    m_timerAttivo = false;
    event->accept();
}

GraficoStorico* DatiRimanenti::grafico() const
{
    // m_grafico is a QPointer, so this returns null once the chart is deleted.
    return m_grafico;
}

void DatiRimanenti::cmdGraf()
{
    const QString percorso = percorsoFile();
    if (!mFile::File_Esiste(percorso)) {
        m_dialogs.message(AzioneAnnullata, QStringLiteral("Dati non trovati."));
        return;
    }
    mFile file(m_dialogs);
    // A file held elsewhere is not opened.
    if (file.File_Occupato(percorso))
        return;
    const CaricaStorico::Esito esito = CaricaStorico::carica(percorso, m_tabella);
    if (!esito.letto) {
        m_dialogs.message(QStringLiteral("Attenzione"),
                          QStringLiteral("Impossibile leggere il file %1\n%2")
                              .arg(QDir::toNativeSeparators(percorso), esito.errore),
                          Dialogs::Icon::Warning);
        return;
    }
    ui->cmdGraf->setEnabled(false);
    // The button is off while the chart is open and comes back on its chiuso signal.
    m_grafico = new GraficoStorico(m_tabella, m_dialogs, esito.scartate, this);
    connect(m_grafico, &GraficoStorico::chiuso, this, [this] { ui->cmdGraf->setEnabled(true); });
    // Every channel box is ticked before the first drawing.
    for (int m = 0; m < m_grafico->caselle(); ++m)
        m_grafico->chkCH(m)->setChecked(true);
    m_grafico->cmdDisegna();
    m_grafico->show();
}

void DatiRimanenti::txtAnno_DblClick()
{
    ui->txtAnno->setEnabled(true);
}

bool DatiRimanenti::eventFilter(QObject* oggetto, QEvent* evento)
{
    // A disabled box takes no clicks of its own, but its filter still sees them.
    if (oggetto == ui->txtAnno && evento->type() == QEvent::MouseButtonDblClick)
        txtAnno_DblClick();
    // The event is passed on unchanged, so the box still handles it.
    return QWidget::eventFilter(oggetto, evento);
}
