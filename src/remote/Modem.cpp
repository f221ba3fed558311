/*
 * Window for reaching loggers by modem. It loads the directory from modem.ini and last.ini and
 * restores the modem port from pmodem.ini. Each key typed in the port box first runs a quick AT
 * probe, and each change of its text runs the full probe, which leaves the port open and remembers
 * a port where a modem was found. Connetti dials the selected entry and Timer1 polls for CONNECT
 * until LimiteChiamata. avvioConnessione then runs the connection sequence and hands over to the
 * main window, while Riprova runs a data retrieval instead.
 */
#include "remote/Modem.h"

#include "common/Dialogs.h"
#include "common/FieldColours.h"
#include "common/SettingsFields.h"
#include "common/TextForms.h"
#include "link/Clock.h"
#include "link/GuardiaOperazioni.h"
#include "link/Modulo1.h"
#include "remote/RecuperoDati.h"
#include "startup/AdattamentiForm1.h"
#include "startup/ConnectionSteps.h"
#include "startup/SequenzaConnessione.h"

#include <QDir>
#include <QKeyEvent>

namespace {

const QColor Giallo = FieldColours::fromBgr(0x0000FFFF);
constexpr int Pausa = 20;          // hundredths after each step of the connection start
constexpr int PausaIniziale = 400; // before the first read over the new call
constexpr int PausaRiprova = 700;  // before the fixed-length retrieval
constexpr int ColonnaUldata = 3;

ElencoCentraline::Intestazioni intestazioniModem()
{
    ElencoCentraline::Intestazioni t = ElencoCentraline::Intestazioni::colonneUguali(
        {QStringLiteral("Nome"), QStringLiteral("Telefono"), QStringLiteral("Scadenza"),
         QStringLiteral("Ultimo Controllo")});
    // Indexes 5 and 6 are the pages "51-60" and "61-70", the datalogger pages; there the telephone
    // column is captioned "GSM" and the third column differently.
    t.colonne[5][1] = t.colonne[6][1] = QStringLiteral("GSM");
    t.colonne[5][2] = QStringLiteral("Data gine");
    t.colonne[6][2] = QStringLiteral("Data fine ");
    return t;
}

} // namespace

Modem::Modem(Modulo1& link, Dialogs& dialogs, ConnectionSteps& principale, QWidget& dialogo,
             const QString& cartellaProgramma, QWidget* parent)
    : FinestraRemota(link, dialogs, principale, dialogo, cartellaProgramma, parent), m_modem(link),
      m_modemIni(QDir(cartellaProgramma).filePath(QStringLiteral("modem.ini")), 0, 3),
      m_lastIni(QDir(cartellaProgramma).filePath(QStringLiteral("last.ini")), ColonnaUldata, 1)
{
    ui.setupUi(this);
    prepara(ui.Text1, ui.Elenco, Sorveglianza);
    FieldColours::setBackground(ui.SERMODEM, Giallo);
    ui.Elenco->impostaIntestazioni(intestazioniModem());

    connect(ui.CERCAMODEM, &QPushButton::clicked, this, &Modem::CERCAMODEM);
    connect(ui.SERMODEM, &QLineEdit::textChanged, this, &Modem::sondaCompleta);
    // The filter sees each key before the box does; see eventFilter.
    ui.SERMODEM->installEventFilter(this);
    connect(ui.Connetti, &QAction::triggered, this, &Modem::Connetti);
    connect(ui.Interrompi, &QAction::triggered, this, &Modem::Interrompi);
    connect(ui.Salva, &QAction::triggered, this, &Modem::Salva);
    connect(ui.Riprova, &QAction::triggered, this, &Modem::Riprova);
    connect(&Timer1, &QTimer::timeout, this, &Modem::Timer1_Timer);
    // Connetti becomes usable only once an entry has been selected.
    connect(ui.Elenco, &ElencoCentraline::selezionata, this,
            [this] { ui.Connetti->setEnabled(true); });

    setFixedSize(sizeHint());
    carica();
}

void Modem::carica()
{
    if (!caricaElenco({&m_modemIni, &m_lastIni}))
        return; // first use or an edited file: neither placed nor probed
    leggiPortaModem();
    colloca();
    // A port other than the box's starts the probe there.
    ui.SERMODEM->setText(QString::number(PortaModem));
}

int Modem::numeroCasella() const
{
    // The box's text read as a number and then treated as a port: "3.7" gives 3.
    return numeroPorta(TextForms::value(ui.SERMODEM->text()));
}

void Modem::sondaCompleta()
{
    const int porta = numeroCasella();
    // The port is opened with pending input dropped and stays open after the probe, found or not;
    // Connetti later dials on that open port.
    m_modem.apri(porta, true);
    const QString identificazione = m_modem.identifica();
    if (!LineaModem::trovato(identificazione)) {
        messaggio(QStringLiteral("Modem non presente su questa porta"));
        return;
    }
    messaggio(LineaModem::messaggioTrovato(porta, identificazione));
    // Only a found modem updates PortaModem and pmodem.ini, which is written as a single number so
    // leggiPortaModem reads it back as the last.
    PortaModem = porta;
    const QString pmodem = filePortaModem();
    QString errore;
    if (!SettingsFields::writeFile(pmodem, {SettingsFields::printNumber(porta)}, &errore))
        m_dialogs.message(
            QStringLiteral("Attenzione"),
            QStringLiteral("Impossibile scrivere il file della porta del modem\n%1\n%2\n"
                           "Il modem si può usare, ma la porta non sarà ricordata.")
                .arg(QDir::toNativeSeparators(pmodem), errore),
            Dialogs::Icon::Warning);
}

bool Modem::eventFilter(QObject* oggetto, QEvent* evento)
{
    // Before a key changes the port box, a quick look for a modem on the
    // port it names now.
    if (oggetto == ui.SERMODEM && evento->type() == QEvent::KeyPress &&
        !static_cast<QKeyEvent*>(evento)->text().isEmpty() && !m_occupato)
        messaggio(m_modem.sondaRapida(numeroCasella()) ? QStringLiteral("MODEM PRONTO")
                                                       : QStringLiteral("MODEM NON TROVATO"));
    return QMainWindow::eventFilter(oggetto, evento);
}

void Modem::CERCAMODEM()
{
    // Taken as a local for the whole search; the search goes on only when it converts to true and
    // no retrieval is running.
    const GuardiaOperazioni::Operazione operazione(m_link.guardia());
    if (m_occupato || !operazione)
        return;
    // The search tries the port after the box's: with 3 in the box it probes 4, and on return the
    // box shows 4.
    const int porta = numeroCasella() + 1;
    ui.SERMODEM->setEnabled(false);
    ui.CERCAMODEM->setEnabled(false);
    m_modem.Abilita_DSR();
    messaggio(QStringLiteral("Ricerca Modem in corso..."));
    m_modem.apri(porta, false);
    const QString identificazione = m_modem.identifica();
    if (LineaModem::trovato(identificazione))
        messaggio(LineaModem::messaggioTrovato(porta, identificazione));
    m_link.Chiudi_Porta();
    // The change probes the port again and leaves it open.
    ui.SERMODEM->setText(TextForms::signedText(porta));
    ui.SERMODEM->setEnabled(true);
    ui.CERCAMODEM->setEnabled(true);
}

void Modem::Connetti()
{
    // Without a selected entry alfa is -1 and nothing is dialled.
    const int alfa = ui.Elenco->alfa();
    const GuardiaOperazioni::Operazione operazione(m_link.guardia());
    if (m_occupato || alfa < 0 || !operazione)
        return;
    m_link.Attendi(LineaModem::AttesaRapida);
    ui.Interrompi->setEnabled(true);
    // Cleared for each call, so a CONNECT from an earlier call cannot count.
    m_rispostaChiamata.clear();
    // Column 1 of the selected entry is the telephone number, dialled as typed.
    if (!m_modem.componi(ui.Elenco->caselle[alfa][1]->text())) {
        messaggio(QStringLiteral("Il modem non risponde: la sua porta non è aperta.\n"
                                 "Cercare il modem con \"Cerca Modem\" e riprovare."));
        return;
    }
    // The call's start on the link's clock, against which Timer1_Timer measures LimiteChiamata in
    // seconds.
    m_inizioChiamata = m_link.orologio().now();
    Timer1.start();
}

void Modem::Timer1_Timer()
{
    // A tick that falls inside another operation is re-entered later as a whole, not dropped.
    if (rinviaTick([this] { Timer1_Timer(); }))
        return;
    const QString arrivato = m_modem.leggi();
    if (!arrivato.isEmpty()) {
        messaggio(arrivato.mid(2));
        // "CONNECT" counts wherever it stands in what came since the dial,
        // also behind the "OK" of "atx0" in the same read.
        m_rispostaChiamata += arrivato;
        if (m_rispostaChiamata.contains(QLatin1String("CONNECT"))) {
            avvioConnessione();
            return;
        }
    }
    // Also checked on ticks that bring text, so a modem that keeps sending without a CONNECT still
    // times out.
    if (m_link.orologio().now() - m_inizioChiamata >= LimiteChiamata) {
        Timer1.stop();
        aggiungiMessaggio(QStringLiteral("Nessun CONNECT dal modem in %1 secondi: chiamata "
                                         "interrotta.")
                              .arg(LimiteChiamata));
        // The timer is already stopped, so no poll fires during the hang-up's 5 s pause.
        m_modem.riaggancia();
    }
}

void Modem::Interrompi()
{
    const GuardiaOperazioni::Operazione operazione(m_link.guardia());
    if (m_occupato || !operazione)
        return;
    Timer1.stop();
    m_modem.riaggancia();
}

void Modem::Salva()
{
    salvaElenco();
}

bool Modem::salvaElenco()
{
    return FinestraRemota::salvaElenco({&m_modemIni, &m_lastIni});
}

void Modem::avvioConnessione()
{
    // Stopped first: the reads below let timers fire while they wait.
    Timer1.stop();
    const GuardiaOperazioni::Operazione operazione(m_link.guardia());
    if (!operazione)
        return;
    // Set from here to the end of the sequence, so that close, probes and the other actions stay
    // out.
    m_occupato = true;
    ui.Riprova->setEnabled(true);
    messaggio(QStringLiteral("VK42 GSM CONNESSO"));
    const int alfa = ui.Elenco->alfa();
    // The last-contact column gets today's date and both files are saved before the sequence runs,
    // so the stamp stays even when the sequence fails.
    ui.Elenco->caselle[alfa][ColonnaUldata]->setText(
        m_oggi().toString(QStringLiteral("dd/MM/yyyy")));
    salvaElenco();
    messaggio(QStringLiteral("Recupero dei parametri interni"));
    m_link.Attendi(PausaIniziale);

    SequenzaConnessione sequenza(
        m_link, m_principale, [this](const QString& testo) { messaggio(testo); },
        [this] { return m_link.guardia().interrompere(); });
    using S = ConnectionSteps;
    bool finita =
        sequenza.esegui({{&S::leggicanali, QStringLiteral("Informazione sensori: OK"), Pausa},
                         {&S::leggidata, QStringLiteral("Data/Ora interna: OK"), Pausa, Pausa},
                         {&S::Command2, QStringLiteral("Timer: OK"), Pausa},
                         {&S::preacc, QStringLiteral("Preaccensione: OK"), Pausa},
                         {&S::Status, QStringLiteral("Parametri interni: OK"), Pausa},
                         {&S::Aggiorna_acq, QStringLiteral("Memoria: OK"), Pausa},
                         {&S::LeggiGPRS, QStringLiteral("GPRS: OK"), Pausa},
                         {&S::leggi_nome, QStringLiteral("Nome Datalogger: OK"), Pausa}});
    // Through the && chain, a false from any earlier step skips every later one.
    finita = finita && sequenza.leggiModello(QStringLiteral("VK42-VK84 VW DATALOGGER - MODEM")) &&
             sequenza.leggiInterruttori(Pausa) &&
             sequenza.esegui({{&S::cmdWebLeggi, QString(), Pausa}});
    // Cleared before the early return, so a failed start leaves the window shown and usable again.
    m_occupato = false;
    if (!finita)
        return;
    // Only a finished sequence hands over, and the connection dialog stays as it is.
    consegna(false);
    // After the hand-over, the main window is offered a data-file name built from today's date.
    AdattamentiForm1::proponiNomeFile(m_principale.finestra(), m_oggi());
}

void Modem::Riprova()
{
    const GuardiaOperazioni::Operazione operazione(m_link.guardia());
    if (m_occupato || !operazione)
        return;
    m_occupato = true;
    // The watch stops so that no dial poll runs during the retrieval.
    Timer1.stop();
    m_link.Attendi(PausaRiprova);
    m_link.Svuota_Buffer();
    const QString errore = RecuperoDati(m_link).esegui(m_principale.finestra());
    m_occupato = false;
    // An empty text from RecuperoDati means success; otherwise the reason is shown and the window
    // stays.
    if (!errore.isEmpty()) {
        messaggio(errore);
        return;
    }
    // Unlike a completed dial, a successful retrieval also hides the connection dialog.
    consegna(true);
}
