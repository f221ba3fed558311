/*
 * Sets up the main window and its pages. The constructor loads the ui, connects the menu actions
 * and installs the control lock on the link's guard. It then creates the page operation objects,
 * adds the CONFIGURAZIONE menu, and finally sizes and centres the window. The ConnectionSteps
 * overrides forward to those operation objects, so the connection dialog can run reads straight
 * through this window. Menu commands that talk to the logger first take a
 * GuardiaOperazioni::Operazione and return at once when it is refused. Closing runs through
 * closeEvent into esci, which closes the link, writes the exit log and emits fineProgramma.
 */
#include "startup/Form1.h"

#include "about/About.h"
#include "common/BloccoComandi.h"
#include "common/Dialogs.h"
#include "common/FunzioniAvanzate.h"
#include "common/SettingsFields.h"
#include "config/CanaliMux.h"
#include "config/FinestreSensori.h"
#include "config/GsmGprs.h"
#include "config/IdentitaData.h"
#include "config/ParametriInterni.h"
#include "config/TempiAcquisizione.h"
#include "download/DatiRimanenti.h"
#include "download/ScaricoDati.h"
#include "download/StatoMemoria.h"
#include "link/Modulo1.h"
#include "live/LetturaContinua.h"
#include "monitor/Traffico.h"
#include "snapshot/ConfrontaConfigurazione.h"
#include "snapshot/RipristinaConfigurazione.h"
#include "snapshot/SalvaConfigurazione.h"
#include "startup/Aiuto.h"
#include "startup/ImmagineProdotto.h"
#include "startup/ProvaInSito.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QScreen>

Form1::Form1(Modulo1& link, Dialogs& dialogs, FunzioniAvanzate& funzioni,
             const QString& cartellaProgramma, QWidget* parent)
    : QMainWindow(parent), m_link(link), m_dialogs(dialogs), m_funzioni(funzioni),
      m_cartella(cartellaProgramma)
{
    // setupUi must run before anything below touches a ui pointer, including comandiBloccati at
    // the lock installation.
    ui.setupUi(this);
    // The window gets only a title bar and a close button, and is marked as fixed-size.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // An all-blank text does not survive the .ui file.
    ui.Text1->setText(QStringLiteral(" "));
    ui.Image1->setPixmap(ImmagineProdotto::disegna(QSize(120, 120)));
    // Dir1 starts at the working directory in native separators. scegliCartella and
    // percorsoLogUscita convert it back before using it as a path.
    ui.Dir1->setText(QDir::toNativeSeparators(QDir::currentPath()));
    // Every page's tab stays in sight: no scrolling tab bar hiding the last ones.
    ui.SSTab1->setUsesScrollButtons(false);

    // Only the frame's own actions and buttons are connected here; the page buttons are connected
    // by the operation objects created in creaOperazioni.
    connect(ui.Dir1_Sfoglia, &QToolButton::clicked, this, &Form1::scegliCartella);
    connect(ui.PROVA_IN_SITO, &QAction::triggered, this, &Form1::PROVA_IN_SITO);
    connect(ui.HLP_1, &QAction::triggered, this, &Form1::HLP);
    connect(ui.INFORMAZIONI, &QAction::triggered, this, &Form1::INFORMAZIONI);
    connect(ui.RIPRISTINA_DA_ERRORI, &QAction::triggered, this, &Form1::RIPRISTINA_DA_ERRORI);
    connect(ui.FUNZIONI_AVANZATE, &QAction::triggered, this, &Form1::FUNZIONI_AVANZATE);
    connect(ui.TRAFFICO, &QAction::triggered, this, &Form1::TRAFFICO);
    connect(ui.cmdScaricaRimanenti, &QPushButton::clicked, this, &Form1::cmdScaricaRimanenti);

    // The frames and buttons the delivered layout keeps hidden. The
    // pre-heating frame is not among them: the logger's model decides it.
    m_funzioni.governa({ui.FrameProssima, ui.FrameWeb, ui.cmdScaricaRimanenti, ui.Grafico,
                        ui.Backup, ui.CONTAIMP, ui.Text2, ui.registradasolo, ui.lblparameters_1,
                        ui.parameters_1, ui.Immediata});
    // The check mark mirrors the stored state when the window opens. Toggling it later calls
    // FUNZIONI_AVANZATE with the new state.
    ui.FUNZIONI_AVANZATE->setChecked(m_funzioni.attive());

    // While an operation runs, the guard locks the controls returned by comandiBloccati.
    m_link.guardia().impostaBlocco(BloccoComandi::di(comandiBloccati()));
    // The ConnectionSteps overrides dereference the pointers set here, so this call must happen in
    // the constructor, before the connection dialog can use the window.
    creaOperazioni();
    creaMenuConfigurazione();

    // Load: fixed size, centred on the screen, hidden until connected.
    setFixedSize(sizeHint().expandedTo(size()));
    // The fixed size is the larger of the size hint and the ui's own size, so the layout is never
    // shrunk. The window is centred using frameGeometry, so the title bar counts. Without a
    // primary screen it stays where it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.left() + (area.width() - frameGeometry().width()) / 2,
             area.top() + (area.height() - frameGeometry().height()) / 2);
    }
}

Form1::~Form1() = default;

// The order is required: canali and parametri take *memoria, and parametri also takes *canali.
// proprieta is shared by scarico and sensori, and tabellaGrafico by lettura and later by
// DatiRimanenti.
void Form1::creaOperazioni()
{
    memoria = new StatoMemoria(ui, m_link, m_dialogs, this);
    canali = new CanaliMux(ui, m_link, m_dialogs, *memoria, this);
    parametri = new ParametriInterni(ui, m_link, m_dialogs, *memoria, *canali, this);
    identita = new IdentitaData(ui, m_link, m_dialogs, this);
    tempi = new TempiAcquisizione(ui, m_link, m_dialogs, this);
    gsm = new GsmGprs(ui, m_link, m_dialogs, this);
    scarico = new ScaricoDati(ui, m_link, m_dialogs, proprieta, this);
    lettura = new LetturaContinua(ui, m_link, m_dialogs, tabellaGrafico, this);
    sensori = new FinestreSensori(ui, this, m_link, m_dialogs, proprieta, this);
    // After a full reset the interval and the identifier are read back.
    parametri->impostaLettureDopoReset(
        {[this] { tempi->Command2(); }, [this] { identita->leggi_nome(); }});
}

// addMenu appends, so CONFIGURAZIONE follows the menus from the .ui file. Each action triggers the
// esegui slot of an operation object that is a child of this window.
void Form1::creaMenuConfigurazione()
{
    salvaConfigurazione = new SalvaConfigurazione(*this, m_link, m_dialogs, this);
    QMenu* menu = ui.menubar->addMenu(QStringLiteral("CONFIGURAZIONE"));
    menu->setObjectName(QStringLiteral("CONFIGURAZIONE"));
    QAction* salva = menu->addAction(QStringLiteral("Salva configurazione…"));
    salva->setObjectName(QStringLiteral("SALVA_CONFIGURAZIONE"));
    connect(salva, &QAction::triggered, salvaConfigurazione, &SalvaConfigurazione::esegui);
    confrontaConfigurazione = new ConfrontaConfigurazione(*this, m_link, m_dialogs, this);
    QAction* confronta = menu->addAction(QStringLiteral("Confronta con il datalogger…"));
    confronta->setObjectName(QStringLiteral("CONFRONTA_CONFIGURAZIONE"));
    connect(confronta, &QAction::triggered, confrontaConfigurazione,
            &ConfrontaConfigurazione::esegui);
    ripristinaConfigurazione = new RipristinaConfigurazione(*this, m_link, m_dialogs, this);
    QAction* ripristina = menu->addAction(QStringLiteral("Ripristina configurazione…"));
    ripristina->setObjectName(QStringLiteral("RIPRISTINA_CONFIGURAZIONE"));
    connect(ripristina, &QAction::triggered, ripristinaConfigurazione,
            &RipristinaConfigurazione::esegui);
}

// Every entry is a pointer from ui, so this is valid only after setupUi. The list names the
// buttons that send commands to the logger.
QList<QWidget*> Form1::comandiBloccati() const
{
    return {ui.leggi_nome,
            ui.imposta_nome,
            ui.Aggiorna_acq,
            ui.Acquisisci,
            ui.Acquisisci_Temp,
            ui.MISCONTINUA_0,
            ui.MISCONTINUA_1,
            ui.MISCONTINUA_2,
            ui.MISCONTINUA_3,
            ui.MISCONTINUA_TEMP_0,
            ui.MISCONTINUA_TEMP_1,
            ui.MISCONTINUA_TEMP_2,
            ui.MISCONTINUA_TEMP_3,
            ui.Status,
            ui.leggidata,
            ui.impostadata,
            ui.ReadSt,
            ui.Command1,
            ui.Command2,
            ui.impostapreacc,
            ui.preacc,
            ui.Scrivicanali,
            ui.leggicanali,
            ui.Leggi_poprietà,
            ui.Azzera_memoria,
            ui.Resetta,
            ui.Leggi_Allarmi,
            ui.LEGGI_GSM,
            ui.SCRIVI_GSM,
            ui.Abilita_SMS,
            ui.Abilita_Telefono,
            ui.LeggiGPRS,
            ui.cmdWebLeggi};
}

// The operation token is false when another operation holds the guard; then nothing is sent and no
// window opens.
void Form1::PROVA_IN_SITO()
{
    const GuardiaOperazioni::Operazione operazione(m_link.guardia());
    if (!operazione)
        return;
    m_link.Invia_Comando(QStringLiteral("J"), QString());
    // The window is created once and reused. m_prova is a QPointer, so a destroyed window is
    // rebuilt on the next call.
    if (!m_prova)
        m_prova = new ProvaInSito(this);
    // The window stays disabled during the wait that follows the command, and is enabled again
    // afterwards.
    m_prova->setEnabled(false);
    m_prova->show();
    m_prova->raise();
    m_link.Attendi(20);
    // The QPointer is checked again because the window may be destroyed while Attendi is waiting.
    if (m_prova)
        m_prova->setEnabled(true);
}

// The help window is created on first use, then shown and raised on later calls; the QPointer lets
// it be rebuilt if it was destroyed.
void Form1::HLP()
{
    if (!m_aiuto)
        m_aiuto = new Aiuto(this);
    m_aiuto->show();
    m_aiuto->raise();
}

void Form1::INFORMAZIONI()
{
    if (!m_about)
        m_about = new About(this);
    m_about->show();
    m_about->raise();
}

void Form1::RIPRISTINA_DA_ERRORI()
{
    // Not while an operation waits for its reply: that would be flushed from
    // under it. At its end the guard releases the controls anyway.
    const GuardiaOperazioni::Operazione operazione(m_link.guardia());
    if (!operazione)
        return;
    // The flush runs while operazione holds the guard; the guard is released when operazione goes
    // out of scope at the closing brace.
    m_link.Svuota_Buffer();
}

void Form1::FUNZIONI_AVANZATE(bool attive)
{
    QString errore;
    // imposta applies the choice even when it cannot store it. The warning shows the options file
    // path and the error text.
    if (!m_funzioni.imposta(attive, &errore))
        m_dialogs.message(QStringLiteral("Attenzione"),
                          QStringLiteral("La scelta vale fino alla chiusura del programma: "
                                         "impossibile salvarla.\n%1\n%2")
                              .arg(QDir::toNativeSeparators(m_funzioni.fileOpzioni()), errore),
                          Dialogs::Icon::Warning);
}

void Form1::TRAFFICO()
{
    // Each call passes the same m_traffico member together with the link's traffic record.
    Traffico::mostra(m_traffico, m_link.traffico(), m_dialogs, m_funzioni);
}

DatiRimanenti* Form1::datiRimanenti() const
{
    return m_datiRimanenti;
}

void Form1::cmdScaricaRimanenti()
{
    // An existing window is only brought forward. The QPointer clears when the window is
    // destroyed, so the next press builds a new one.
    if (m_datiRimanenti) {
        m_datiRimanenti->show();
        m_datiRimanenti->raise();
        return;
    }
    // While the window is being built, the button reads "Attendere..." and is disabled; afterwards
    // its saved text and enabled state return. The clock is passed as a lambda returning the
    // current time.
    const QString testo = ui.cmdScaricaRimanenti->text();
    ui.cmdScaricaRimanenti->setText(QStringLiteral("Attendere..."));
    ui.cmdScaricaRimanenti->setEnabled(false);
    // The load waits for the window's first DTR tick.
    m_datiRimanenti = new DatiRimanenti(
        m_link, m_dialogs, m_funzioni, tabellaGrafico, m_cartella,
        [] { return QDateTime::currentDateTime(); }, this);
    m_datiRimanenti->show();
    ui.cmdScaricaRimanenti->setText(testo);
    ui.cmdScaricaRimanenti->setEnabled(true);
}

void Form1::scegliCartella()
{
    // The dialog starts at the folder in Dir1. Cancelling returns an empty string, which leaves
    // the box unchanged.
    const QString scelta =
        QFileDialog::getExistingDirectory(this, QStringLiteral("Cartella dei file di dati"),
                                          QDir::fromNativeSeparators(ui.Dir1->text()));
    if (!scelta.isEmpty())
        ui.Dir1->setText(QDir::toNativeSeparators(scelta));
}

// --- connection steps: the operations run as if their buttons were pressed ---

void Form1::leggicanali()
{
    // Each override forwards to the operation object created in creaOperazioni.
    canali->leggicanali();
}

void Form1::leggidata()
{
    identita->leggidata();
}

void Form1::LeggiDataAllarme()
{
    identita->LeggiDataAllarme();
}

void Form1::Command2()
{
    tempi->Command2();
}

void Form1::preacc()
{
    tempi->preacc();
}

void Form1::Status()
{
    parametri->Status();
}

void Form1::Aggiorna_acq()
{
    memoria->Aggiorna_acq();
}

void Form1::LEGGI_GSM()
{
    gsm->LEGGI_GSM();
}

void Form1::LeggiGPRS()
{
    gsm->LeggiGPRS();
}

void Form1::leggi_nome()
{
    identita->leggi_nome();
}

void Form1::mostraFinestra()
{
    // The window is enabled first, then shown, raised and activated, so it comes up usable and in
    // front.
    setEnabled(true);
    show();
    raise();
    activateWindow();
}

// --- exit ---

void Form1::closeEvent(QCloseEvent* event)
{
    // Not in the middle of an operation: a channel-count write cut between
    // its erase and its counts would leave the logger erased with old counts.
    if (!m_link.guardia().chiusuraConsentita()) {
        // Ignoring the event keeps the window open; esci is not reached.
        event->ignore();
        return;
    }
    // esci hides the window and emits fineProgramma before the event is accepted.
    esci();
    event->accept();
}

void Form1::esci()
{
    // A second close while the sequence runs (its pause repaints) is the same exit.
    if (m_uscitaFatta)
        return;
    m_uscitaFatta = true;

    {
        // The token is held in its own block, so the guard is released before the port closes.
        // When the token is refused, the "d" command is skipped but the wait still runs and the
        // port still closes.
        const GuardiaOperazioni::Operazione operazione(m_link.guardia());
        m_link.Attendi(100);
        // The command is sent only when both data_logging and Immediata are checked.
        if (operazione && ui.data_logging->isChecked() && ui.Immediata->isChecked())
            m_link.Invia_Comando(QStringLiteral("d"), QStringLiteral("0,0,0,0,0,"));
    }
    m_link.Chiudi_Porta();
    // The TCP disconnect happens only when the link is in TCP mode; the port is closed in both
    // cases.
    if (m_link.ModoTCP)
        m_link.Disconnetti_TCP();
    // The log is written after the link closes. A write failure shows a warning, and the exit
    // continues.
    scriviLogUscita();
    hide();
    emit fineProgramma();
}

QString Form1::percorsoLogUscita() const
{
    // After a download the name box holds a whole path: only its file name
    // goes into the log's name, which stays in the chosen folder.
    const QString nome = ui.Nome_File_Dati->text();
    // The last separator of either kind is used. For "C:\dati\prova.txt" it is the one before
    // "prova.txt", giving LOGOUT_prova.txt. With no separator both searches return -1, and mid(0)
    // keeps the whole name.
    const qsizetype separatore =
        std::max(nome.lastIndexOf(QLatin1Char('/')), nome.lastIndexOf(QLatin1Char('\\')));
    QString cartella = QDir::fromNativeSeparators(ui.Dir1->text().trimmed());
    // A blank Dir1 falls back to the current working directory.
    if (cartella.isEmpty())
        cartella = QDir::currentPath();
    return QDir(cartella).filePath(QStringLiteral("LOGOUT_") + nome.mid(separatore + 1));
}

QStringList Form1::righeLogUscita() const
{
    // There are seven fixed labels, each followed by the text its field holds at exit time.
    return {QStringLiteral("ID VANTRIX: ") + ui.Nome_Centralina->text(),
            QStringLiteral("PO ACQUISITION: ") + ui.Acq_possibili->text(),
            QStringLiteral("AV ACQUISITION: ") + ui.acq_disponibili->text(),
            QStringLiteral("ACQ HOURS     : ") + ui.conversione_0->text(),
            QStringLiteral("ACQ MINUTES   : ") + ui.conversione_1->text(),
            QStringLiteral("ACQ SECONDS   : ") + ui.conversione_2->text(),
            QStringLiteral("PRE-HEATING   : ") + ui.preaccensione->text()};
}

void Form1::scriviLogUscita()
{
    const QString percorso = percorsoLogUscita();
    QString errore;
    if (!SettingsFields::writeFile(percorso, righeLogUscita(), &errore))
        m_dialogs.message(QStringLiteral("Attenzione"),
                          QStringLiteral("Impossibile scrivere il file di uscita\n%1\n%2")
                              .arg(QDir::toNativeSeparators(percorso), errore),
                          Dialogs::Icon::Warning);
}
