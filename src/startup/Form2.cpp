/*
 * Handles the first dialog. The user picks a serial port from eight radio buttons, and the choice
 * is remembered in tl517.ini in the program folder. The dialog probes for the logger and, once it
 * is found, runs the read sequence through ConnectionSteps to fill the main window, then hands
 * over to it. Command1, Command3 and No_conn run through esclusivo, which holds a guard operation
 * and a busy flag and disables the buttons for the whole run. Command2 opens remote access
 * instead, through callbacks set by impostaAccessoRemoto, or else a placeholder window.
 */
#include "startup/Form2.h"

#include "common/Dialogs.h"
#include "common/FieldColours.h"
#include "common/FunzioniAvanzate.h"
#include "common/SettingsFields.h"
#include "link/ComPortNames.h"
#include "link/Modulo1.h"
#include "link/TcpClient.h"
#include "monitor/Traffico.h"
#include "startup/AdattamentiForm1.h"
#include "startup/ConnectionSteps.h"
#include "startup/SequenzaConnessione.h"
#include "startup/ui_Form1.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>

namespace {

// These colours mark the status label: Giallo at start, Verde when the logger is found, Magenta
// after a reset.
const QColor Giallo = FieldColours::fromBgr(0x0000FFFF);
const QColor Verde = FieldColours::fromBgr(0x0000C000);
const QColor Magenta = FieldColours::fromBgr(0x00FF00FF);

// Stands in for the remote-access windows: closing it brings the dialog back
// and closes the serial port, as those windows do.
class SegnapostoRemoto : public QWidget
{
public:
    // The placeholder deletes itself on close, after running the callback given to it.
    SegnapostoRemoto(const QString& titolo, std::function<void()> allaChiusura)
        : m_allaChiusura(std::move(allaChiusura))
    {
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(titolo);
        auto* testo = new QLabel(QStringLiteral("Accesso remoto non disponibile."), this);
        testo->setAlignment(Qt::AlignCenter);
        (new QVBoxLayout(this))->addWidget(testo);
        resize(320, 120);
    }

protected:
    // The callback runs before the event is accepted, while the placeholder still exists.
    void closeEvent(QCloseEvent* event) override
    {
        m_allaChiusura();
        event->accept();
    }

private:
    std::function<void()> m_allaChiusura;
};

} // namespace

Form2::Form2(Modulo1& link, Dialogs& dialogs, FunzioniAvanzate& funzioni,
             ConnectionSteps& principale, const QString& cartellaProgramma, QWidget* parent)
    : QWidget(parent), m_link(link), m_dialogs(dialogs), m_principale(principale),
      m_cartella(cartellaProgramma), m_oggi([] { return QDate::currentDate(); })
{
    ui.setupUi(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(size());
    QFont carattere = ui.Label2->font();
    carattere.setPointSizeF(9.75);
    ui.Label2->setFont(carattere);
    FieldColours::setBackground(ui.Label2, Giallo);

    // Radio i stands for port i+1, so Option1_0 gets port 1's device name as its tooltip.
    const ComPortNames nomi(m_cartella);
    Option1 = {ui.Option1_0, ui.Option1_1, ui.Option1_2, ui.Option1_3,
               ui.Option1_4, ui.Option1_5, ui.Option1_6, ui.Option1_7};
    for (int i = 0; i < int(Option1.size()); ++i)
        Option1[i]->setToolTip(nomi.deviceFor(i + 1));

    funzioni.governa({ui.GSM, ui.chkTCP, ui.Command3, ui.No_conn});

    connect(ui.Command1, &QPushButton::clicked, this, &Form2::Command1);
    connect(ui.Command2, &QPushButton::clicked, this, &Form2::Command2);
    connect(ui.Command3, &QPushButton::clicked, this, &Form2::Command3);
    connect(ui.No_conn, &QPushButton::clicked, this, &Form2::No_conn);
    // The traffic monitor, so that a probe that fails can be watched.
    connect(ui.cmdTraffico, &QPushButton::clicked, this, [this, &funzioni] {
        Traffico::mostra(m_traffico, m_link.traffico(), m_dialogs, funzioni);
    });
    // toggled fires only on a change, so the flag is also set once from the checkbox's current
    // state.
    connect(ui.GSM, &QCheckBox::toggled, this, [this](bool on) { m_link.VersioneGSM = on; });
    m_link.VersioneGSM = ui.GSM->isChecked();
    connect(&m_link.clientTcp(), &TcpClient::errorOccurred, this,
            [this](int numero, const QString& descrizione) {
                // TCP client errors show their number and description in a message with no title.
                m_dialogs.message(QString(),
                                  QString::number(numero) + QLatin1Char(' ') + descrizione);
            });

    preparazione();
}

QString Form2::fileImpostazioni() const
{
    return QDir(m_cartella).filePath(QStringLiteral("tl517.ini"));
}

void Form2::preparazione()
{
    // The link's open-port and complete-reply flags are reset before a port is chosen.
    m_link.PortaAperta = false;
    if (const QScreen* schermo = QGuiApplication::primaryScreen()) {
        const QRect area = schermo->availableGeometry();
        move(area.left() + (area.width() - width()) / 2,
             area.top() + (area.height() - height()) / 2);
    }
    m_link.RispostaCompleta = false;

    const QString percorso = fileImpostazioni();
    QString errore;
    // A creation failure only warns; the file is read below either way.
    if (!SettingsFields::createIfMissing(percorso, &errore))
        m_dialogs.message(QStringLiteral("Attenzione"),
                          QStringLiteral("Impossibile creare il file delle impostazioni\n%1\n%2\n"
                                         "La porta scelta non sarà ricordata.")
                              .arg(QDir::toNativeSeparators(percorso), errore),
                          Dialogs::Icon::Warning);
    const std::optional<QList<double>> numeri = SettingsFields::readNumbers(percorso);
    // An existing file that cannot be read returns here with no radio checked and the status text
    // unchanged. A missing file yields no numbers and falls through to the prompt.
    if (!numeri && QFile::exists(percorso))
        return; // unreadable: no port selected
    // Only the last number counts. Zero or no numbers gives the prompt; a whole number from 1 to 4
    // checks that radio. Other values, such as 2.5 or 6, leave every radio unchecked.
    const double ultimo = numeri && !numeri->isEmpty() ? numeri->last() : 0.0;
    if (ultimo == 0.0)
        stato(QStringLiteral("Select a RS232"));
    else if (ultimo >= 1 && ultimo <= 4 && ultimo == std::floor(ultimo))
        Option1[int(ultimo) - 1]->setChecked(true);
}

void Form2::Command1()
{
    esclusivo(&Form2::connetti);
}

void Form2::Command3()
{
    esclusivo(&Form2::resetta);
}

void Form2::No_conn()
{
    esclusivo(&Form2::passoPasso);
}

// m_occupato stops a nested press; the guard token stops a clash with other operations. Both are
// held until the action returns. The buttons are enabled again before the token is released at the
// closing brace.
void Form2::esclusivo(void (Form2::*azione)())
{
    // The receive waits process events, so a second press would start a
    // second sequence on the same port.
    if (m_occupato)
        return;
    const GuardiaOperazioni::Operazione operazione(m_link.guardia());
    if (!operazione)
        return;
    m_occupato = true;
    abilitaPulsanti(false);
    // These buttons work over the cable, also after a visit to the internet
    // window left the link in TCP mode.
    m_link.ModoTCP = false;
    (this->*azione)();
    m_occupato = false;
    abilitaPulsanti(true);
}

void Form2::abilitaPulsanti(bool abilita)
{
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui.Command1, ui.Command2, ui.Command3, ui.No_conn})
        w->setEnabled(abilita);
    for (QRadioButton* opzione : Option1)
        opzione->setEnabled(abilita);
}

void Form2::stato(const QString& testo)
{
    ui.Label2->setText(testo);
}

// quante limits which radios count: connetti passes 8, resetta and passoPasso pass 4. With
// Option1_5 checked, a call with 4 returns 0.
int Form2::portaScelta(int quante) const
{
    for (int i = 0; i < quante; ++i)
        if (Option1[i]->isChecked())
            return i + 1;
    return 0;
}

void Form2::salvaPorta(int porta)
{
    QString errore;
    // Only the port number is written, so it becomes the last number preparazione reads back.
    if (!SettingsFields::writeFile(fileImpostazioni(), {SettingsFields::printNumber(porta)},
                                   &errore))
        m_dialogs.message(QStringLiteral("Attenzione"),
                          QStringLiteral("Impossibile scrivere il file delle impostazioni\n%1\n%2\n"
                                         "La connessione prosegue, ma la porta scelta non sarà "
                                         "ricordata.")
                              .arg(QDir::toNativeSeparators(fileImpostazioni()), errore),
                          Dialogs::Icon::Warning);
}

void Form2::connetti()
{
    const int porta = portaScelta(8);
    if (porta == 0) {
        stato(QStringLiteral("No selected channel!"));
        return;
    }
    m_link.NumeroPorta = porta;
    stato(QStringLiteral("Connessione su COM%1").arg(porta));
    // The port is saved before the probe, so it is remembered even when no logger answers.
    salvaPorta(porta);

    // Only a result of 1 counts as found; any other result closes the port and stops.
    const bool trovato = m_link.Cerca_Datalogger(porta) == 1;
    if (!trovato) {
        stato(QStringLiteral("Datalogger non trovato, controllare la connessione"));
        m_link.Chiudi_Porta();
        return;
    }
    stato(QStringLiteral(" Datalogger Presente"));
    FieldColours::setBackground(ui.Label2, Verde);
    m_link.Attendi(Pausa);
    recuperaParametri();
}

void Form2::recuperaParametri()
{
    stato(QStringLiteral("Recupero dei parametri interni"));
    // The sequence reports progress through the status label and asks the guard whether to stop.
    SequenzaConnessione sequenza(
        m_link, m_principale, [this](const QString& testo) { stato(testo); },
        [this] { return m_link.guardia().interrompere(); });
    using S = ConnectionSteps;
    QList<SequenzaConnessione::Passo> passi{
        {&S::leggicanali, QStringLiteral("Informazione sensori: OK"), Pausa},
        {&S::leggidata, QStringLiteral("Data/Ora interna: OK"), Pausa},
        {&S::LeggiDataAllarme, QStringLiteral("Data Allarme: OK"), Pausa},
        {&S::Command2, QStringLiteral("Timer: OK"), Pausa},
        {&S::preacc, QStringLiteral("Preaccensione: OK"), Pausa},
        {&S::Status, QStringLiteral("Parametri interni: OK"), Pausa},
        {&S::Aggiorna_acq, QStringLiteral("Memoria: OK"), Pausa}};
    // The two GSM reads are inserted only when GSM is checked, between the memory read and the
    // name read.
    if (ui.GSM->isChecked())
        passi << SequenzaConnessione::Passo{&S::LEGGI_GSM, QStringLiteral("GSM/SMS: OK"), Pausa}
              << SequenzaConnessione::Passo{&S::LeggiGPRS, QStringLiteral("GPRS: OK"), Pausa};
    passi << SequenzaConnessione::Passo{&S::leggi_nome, QStringLiteral("Nome Datalogger: OK"),
                                        Pausa};
    // Any failing stage returns here, leaving this dialog shown and the main window hidden. Only
    // full success hands over and proposes a file name with today's date.
    if (!sequenza.esegui(passi) ||
        !sequenza.leggiModello(QStringLiteral("NVK VK42-VK84 16 BIT DATALOGGER")) ||
        !sequenza.leggiInterruttori(Pausa))
        return;
    consegna();
    AdattamentiForm1::proponiNomeFile(m_principale.finestra(), m_oggi());
}

void Form2::consegna()
{
    // The dialog is hidden and disabled before the main window shows; mostraFinestra enables the
    // main window itself.
    hide();
    setEnabled(false);
    m_principale.mostraFinestra();
}

void Form2::resetta()
{
    const int porta = portaScelta(4);
    if (porta == 0) {
        stato(QStringLiteral("Nessun canale attivo!"));
        return;
    }
    m_link.NumeroPorta = porta;
    stato(QStringLiteral("Connessione su COM%1").arg(porta));
    // The probe's result is ignored; the question appears either way and defaults to No.
    m_link.Cerca_Datalogger(porta);
    const Dialogs::Answer risposta =
        m_dialogs.message(QStringLiteral("Attenzione"),
                          QStringLiteral("Vuoi veramente resettare il datalogger?\r\n"
                                         "Perderai tutti i dati e tutte le impostazioni!"),
                          Dialogs::Icon::Critical, Dialogs::Buttons::YesNo, Dialogs::Answer::No);
    if (risposta == Dialogs::Answer::Yes) {
        m_link.Invia_Comando(QStringLiteral("z"), QStringLiteral(","));
        stato(QStringLiteral(" RX455 Resettato"));
        FieldColours::setBackground(ui.Label2, Magenta);
        m_link.Attendi(50);
    }
    // The port closes whether or not the reset was sent. connetti then reconnects, reading the
    // chosen radio again out of all eight, still inside the same esclusivo run.
    m_link.Chiudi_Porta();
    connetti();
}

// Works like connetti, but hands over without the read sequence, so the main window opens unfilled
// and no file name is proposed.
void Form2::passoPasso()
{
    const int porta = portaScelta(4);
    if (porta == 0) {
        stato(QStringLiteral("No selected channel!"));
        return;
    }
    m_link.NumeroPorta = porta;
    stato(QStringLiteral("Connection on COM%1").arg(porta));
    salvaPorta(porta);
    const bool trovato = m_link.Cerca_Datalogger(porta) == 1;
    if (!trovato) {
        stato(QStringLiteral("Vantrix not found. Try to check if it is on and the connection"));
        m_link.Chiudi_Porta();
        return;
    }
    stato(QStringLiteral(" Vantrix Found"));
    FieldColours::setBackground(ui.Label2, Verde);
    consegna();
}

void Form2::Command2()
{
    // This button does not go through esclusivo; it is blocked only by the busy flag, not by the
    // guard.
    if (m_occupato)
        return;
    const bool viaInternet = ui.chkTCP->isChecked();
    // The TCP mode and open-port flags are set before the remote window opens.
    m_link.ModoTCP = viaInternet;
    m_link.PortaAperta = true;
    const std::function<void()>& apri = viaInternet ? m_apriInternet : m_apriModem;
    if (apri)
        apri();
    else
        mostraSegnapostoRemoto(viaInternet);
}

// An empty function for a route makes Command2 fall back to the placeholder for that route.
void Form2::impostaAccessoRemoto(bool viaInternet, std::function<void()> apri)
{
    (viaInternet ? m_apriInternet : m_apriModem) = std::move(apri);
}

void Form2::mostraSegnapostoRemoto(bool viaInternet)
{
    // Only one placeholder exists at a time; a second press raises it, keeping its first title
    // even if the route changed.
    if (m_segnaposto) {
        m_segnaposto->raise();
        return;
    }
    m_segnaposto = new SegnapostoRemoto(viaInternet ? QStringLiteral("Internet Connection")
                                                    : QStringLiteral("GSM CONNECTION"),
                                        [this] {
                                            show();
                                            m_link.Chiudi_Porta();
                                        });
    m_segnaposto->show();
}

void Form2::closeEvent(QCloseEvent* event)
{
    // Not while a sequence waits for the logger: it would go on filling a main
    // window with the program ending under it.
    if (m_occupato) {
        // The guard is told that the close was refused, and the dialog stays open.
        m_link.guardia().rifiutaChiusura();
        event->ignore();
        return;
    }
    // The placeholder is scheduled for deletion before the program ends, and fineProgramma is
    // emitted after the event is accepted.
    if (m_segnaposto)
        m_segnaposto->deleteLater();
    event->accept();
    emit fineProgramma();
}
