/*
 * Runs the internet path to a remote logger. The directory of FTP entries is loaded from ftp.ini
 * and saved back to it. Connetti fetches the selected entry's address file through ServizioFtp,
 * waiting in preleva while the window keeps working, then opens the TCP link and starts Timer1,
 * whose ticks look for the logger's first bytes until the time limit. Those bytes lead to
 * avvioConnessione, which reads a few settings with SequenzaConnessione and hands over to the main
 * window. m_occupato is shared by these steps: it keeps Connetti off and turns Interrompi into a
 * cancel of the fetch while one runs.
 */
#include "remote/ModemTCP.h"

#include "common/Dialogs.h"
#include "link/CicloAttesa.h"
#include "link/Clock.h"
#include "link/GuardiaOperazioni.h"
#include "link/Modulo1.h"
#include "link/TcpClient.h"
#include "remote/FileIndirizzo.h"
#include "startup/AdattamentiForm1.h"
#include "startup/ConnectionSteps.h"
#include "startup/SequenzaConnessione.h"

#include <QDir>
#include <QFile>

namespace {

constexpr int Pausa = 20; // hundredths after each step (none over TCP)

// Trims the typed folder and its leading and trailing slashes before adding the address file's
// name: " /dati/ " gives "dati/" followed by that name, and an empty or all-slash folder gives the
// name alone, so no slash is added at either end.
QString percorsoRemoto(const QString& cartella)
{
    QString c = cartella.trimmed();
    while (c.startsWith(QLatin1Char('/')))
        c.remove(0, 1);
    while (c.endsWith(QLatin1Char('/')))
        c.chop(1);
    return c.isEmpty() ? FileIndirizzo::nome() : c + QLatin1Char('/') + FileIndirizzo::nome();
}

} // namespace

// The directory file is ftp.ini in the program's folder, with ElencoRemoto::Colonne columns to
// match the four headings set below.
ModemTCP::ModemTCP(Modulo1& link, Dialogs& dialogs, ConnectionSteps& principale, QWidget& dialogo,
                   ServizioFtp& ftp, const QString& cartellaProgramma, QWidget* parent)
    : FinestraRemota(link, dialogs, principale, dialogo, cartellaProgramma, parent), m_ftp(ftp),
      m_ftpIni(QDir(cartellaProgramma).filePath(QStringLiteral("ftp.ini")), 0,
               ElencoRemoto::Colonne)
{
    ui.setupUi(this);
    prepara(ui.Text1, ui.Elenco, Sorveglianza);
    ui.Elenco->impostaIntestazioni(ElencoCentraline::Intestazioni::colonneUguali(
        {QStringLiteral("Directory"), QStringLiteral("FTP site"), QStringLiteral("User name"),
         QStringLiteral("Password")}));
    for (const auto& voce : ui.Elenco->caselle) {
        // A site with its port is as long as a folder.
        voce[SitoFtp]->setMinimumWidth(voce[Directory]->minimumWidth());
        // The password shows only while it is typed.
        voce[Password]->setEchoMode(QLineEdit::PasswordEchoOnEdit);
    }

    connect(ui.Connetti, &QAction::triggered, this, &ModemTCP::Connetti);
    connect(ui.Interrompi, &QAction::triggered, this, &ModemTCP::Interrompi);
    connect(ui.Salva, &QAction::triggered, this, &ModemTCP::Salva);
    connect(&Timer1, &QTimer::timeout, this, &ModemTCP::Timer1_Timer);
    // Picking an entry enables Connetti only while neither a fetch nor the connection sequence
    // holds m_occupato.
    connect(ui.Elenco, &ElencoCentraline::selezionata, this,
            [this] { ui.Connetti->setEnabled(!m_occupato); });

    setFixedSize(sizeHint());
    carica();
}

void ModemTCP::carica()
{
    if (!caricaElenco({&m_ftpIni}))
        return; // first use or an edited file: not placed
    leggiPortaModem();
    colloca();
    // The hidden port box only shows the modem's port: no modem is looked
    // for on the internet path.
    ui.SERMODEM->setText(QString::number(PortaModem));
}

void ModemTCP::Salva()
{
    salvaElenco();
}

bool ModemTCP::salvaElenco()
{
    return FinestraRemota::salvaElenco({&m_ftpIni});
}

void ModemTCP::Connetti()
{
    // alfa is the selected entry, negative when none is selected; that case, a busy window and an
    // operation the guard refuses all make the press do nothing.
    const int alfa = ui.Elenco->alfa();
    const GuardiaOperazioni::Operazione operazione(m_link.guardia());
    if (m_occupato || alfa < 0 || !operazione)
        return;
    // A watch left from an earlier attempt is stopped and the old address cleared, so a failure
    // below leaves no stale address behind.
    Timer1.stop();
    IndirizzoIP.clear();
    messaggio(QString());
    // A copy an earlier release left in the program's folder goes: the
    // address is read from the site each time and kept in no file.
    QFile::remove(QDir(m_cartella).filePath(FileIndirizzo::nome()));

    const auto& voce = ui.Elenco->caselle[alfa];
    ServizioFtp::Richiesta richiesta;
    richiesta.sito = voce[SitoFtp]->text();
    richiesta.percorso = percorsoRemoto(voce[Directory]->text());
    richiesta.utente = voce[NomeUtente]->text();
    richiesta.password = voce[Password]->text();
    // The service keeps at most this many bytes and one more, so data one byte over the limit
    // shows that the file is longer than it.
    richiesta.limite = FileIndirizzo::DimensioneMassima;
    messaggio(QStringLiteral("Lettura dell'indirizzo del datalogger da %1 ...")
                  .arg(richiesta.sito.trimmed()));

    // While preleva waits, m_occupato is set and Interrompi is enabled so a Stop press reaches the
    // guard; both are put back before the result is looked at.
    m_occupato = true;
    ui.Connetti->setEnabled(false);
    ui.Interrompi->setEnabled(true);
    const ServizioFtp::Esito esito = preleva(richiesta);
    m_occupato = false;
    ui.Connetti->setEnabled(true);
    ui.Interrompi->setEnabled(false);

    // The interruption is tested before the result, since a cancelled fetch also ends as not
    // succeeded: the user then sees why it stopped rather than a warning box.
    if (m_link.guardia().interrompere()) {
        messaggio(QStringLiteral("Lettura dell'indirizzo interrotta: %1.")
                      .arg(m_link.guardia().motivoInterruzione()));
        return;
    }
    if (!esito.riuscito) {
        const QString testo =
            QStringLiteral(
                "Impossibile leggere l'indirizzo del datalogger (%1) dal sito FTP %2:\n%3")
                .arg(FileIndirizzo::nome(), richiesta.sito.trimmed(), esito.errore);
        messaggio(testo);
        m_dialogs.message(QString(), testo, Dialogs::Icon::Warning);
        return;
    }
    const FileIndirizzo::Esito indirizzo = FileIndirizzo::leggi(esito.dati);
    if (!indirizzo.errore.isEmpty()) {
        messaggio(indirizzo.errore);
        m_dialogs.message(QString(), indirizzo.errore, Dialogs::Icon::Warning);
        return;
    }

    IndirizzoIP = indirizzo.indirizzo;
    messaggio(QStringLiteral("Connessione a ") + IndirizzoIP);
    // Any earlier TCP link is dropped first. The watch starts before the connect, and its start
    // time comes from the link's clock, which Timer1_Timer compares with LimiteConnessione.
    m_link.Disconnetti_TCP();
    Timer1.start();
    m_inizioConnessione = m_link.orologio().now();
    ui.Interrompi->setEnabled(true);
    m_link.Connetti_TCP(IndirizzoIP);
    // A connect that fails at once ends the watch here instead of waiting for the next tick.
    if (m_link.clientTcp().failed()) {
        // The link has shown the socket's error already.
        m_link.LinkPersoSegnalato();
        fineSorveglianza(QStringLiteral("Connessione non riuscita: ") +
                         m_link.clientTcp().errorString());
    }
}

// The slot is connected before avvia because the service may emit terminato before avvia returns;
// finito then skips the wait entirely. The lambda captures locals by reference, which holds only
// because it is disconnected before this returns.
ServizioFtp::Esito ModemTCP::preleva(const ServizioFtp::Richiesta& richiesta)
{
    ServizioFtp::Esito esito;
    bool finito = false;
    CicloAttesa* attesaInCorso = nullptr;
    const QMetaObject::Connection fine =
        connect(&m_ftp, &ServizioFtp::terminato, this, [&](const ServizioFtp::Esito& e) {
            esito = e;
            finito = true;
            // attesaInCorso points at the wait being run, so the end of the fetch wakes it at
            // once.
            if (attesaInCorso)
                attesaInCorso->sveglia();
        });
    m_ftp.avvia(richiesta);

    const GuardiaOperazioni::Attesa attesa(m_link.guardia());
    bool annullato = false;
    while (!finito) {
        // A Stop is passed to the service only once; the loop then keeps waiting for terminato,
        // which follows as not succeeded.
        if (!annullato && m_link.guardia().interrompere()) {
            // "Stop": the fetch ends soon after, as not succeeded.
            m_ftp.annulla();
            annullato = true;
        }
        CicloAttesa ciclo;
        attesaInCorso = &ciclo;
        // finito is tested first so a result that arrived during the last wait does not start
        // another one.
        const bool svegliato = finito || ciclo.esegui();
        attesaInCorso = nullptr;
        if (!svegliato) {
            // The program is ending: the fetch is left to its cancel.
            m_link.guardia().segnaChiusura();
            m_ftp.annulla();
            break;
        }
    }
    // Disconnected so a later terminato cannot write into this call's finished locals.
    disconnect(fine);
    return esito;
}

void ModemTCP::Timer1_Timer()
{
    // When rinviaTick returns true, this look is left to the call handed to it.
    if (rinviaTick([this] { Timer1_Timer(); }))
        return;
    TcpClient& tcp = m_link.clientTcp();
    if (tcp.failed()) {
        fineSorveglianza(QStringLiteral("Connessione non riuscita: ") + tcp.errorString());
        return;
    }
    // Any word from the logger means the connection is up.
    const QByteArray arrivato = tcp.GetData();
    if (!arrivato.isEmpty()) {
        messaggio(QString::fromLatin1(arrivato).mid(2));
        avvioConnessione();
        return;
    }
    // With Sorveglianza at 2000 ms and LimiteConnessione at 60 s, about thirty looks pass before
    // the link is closed.
    if (m_link.orologio().now() - m_inizioConnessione >= LimiteConnessione)
        fineSorveglianza(QStringLiteral("Nessuna risposta dal datalogger %1 in %2 secondi: "
                                        "connessione chiusa.")
                             .arg(IndirizzoIP)
                             .arg(LimiteConnessione));
}

void ModemTCP::fineSorveglianza(const QString& testo)
{
    // The timer is stopped before the link closes, so no further tick looks at a closed socket.
    Timer1.stop();
    ui.Interrompi->setEnabled(false);
    m_link.Disconnetti_TCP();
    aggiungiMessaggio(testo);
}

void ModemTCP::Interrompi()
{
    // While the address is fetched the fetch's wait holds the line: the
    // press cancels it, as a download's "Annulla" does.
    if (m_occupato) {
        // This makes the guard's interrompere true, which preleva's loop turns into a cancel of
        // the fetch.
        m_link.guardia().annulla();
        return;
    }
    const GuardiaOperazioni::Operazione operazione(m_link.guardia());
    // Outside a fetch, the press only counts while the watch for the first bytes is running.
    if (!operazione || !Timer1.isActive())
        return;
    fineSorveglianza(QStringLiteral("Connessione interrotta."));
}

void ModemTCP::avvioConnessione()
{
    // Stopped first: the reads below let timers fire while they wait.
    Timer1.stop();
    ui.Interrompi->setEnabled(false);
    const GuardiaOperazioni::Operazione operazione(m_link.guardia());
    if (!operazione)
        return;
    // m_occupato keeps a selection from enabling Connetti while the settings are read, and the
    // directory is saved once the logger has answered.
    m_occupato = true;
    messaggio(QStringLiteral("VK42 CONNESSO VIA INTERNET"));
    salvaElenco();

    SequenzaConnessione sequenza(
        m_link, m_principale, [this](const QString& testo) { messaggio(testo); },
        [this] { return m_link.guardia().interrompere(); });
    using S = ConnectionSteps;
    // The steps run in order, and && stops at the first one that fails; each step can also stop on
    // a Stop press through the guard's interrompere. Over TCP only the name, model, acquisition
    // switch and cmdWebLeggi are read.
    const bool finita =
        sequenza.esegui({{&S::leggi_nome, QStringLiteral("Nome Datalogger: OK"), Pausa}}) &&
        sequenza.leggiModello(QStringLiteral("VK42-VK84 VW DATALOGGER - MODEM")) &&
        sequenza.leggiAcquisizione(Pausa) && sequenza.esegui({{&S::cmdWebLeggi, QString(), Pausa}});
    m_occupato = false;
    if (!finita) {
        aggiungiMessaggio(QStringLiteral("Errore"));
        return;
    }
    // The main window takes over only after every step has succeeded, with a file name proposed
    // for today.
    consegna(false);
    AdattamentiForm1::proponiNomeFile(m_principale.finestra(), m_oggi());
    m_dialogs.message(
        QStringLiteral("ATTENZIONE"),
        QStringLiteral("Per ridurre i tempi di attesa, la connessione è stata stabilita con "
                       "successo ma i parametri non sono stati ancora recuperati. Recuperare i "
                       "parametri che si intende modificare."),
        Dialogs::Icon::Information);
}

void ModemTCP::chiudiLinea()
{
    // Back at the connection dialog the cable is the path again.
    m_link.Disconnetti_TCP();
    // ModoTCP is cleared before the base class closes the line, so the link is back on the cable
    // when the dialog shows.
    m_link.ModoTCP = false;
    FinestraRemota::chiudiLinea();
}
