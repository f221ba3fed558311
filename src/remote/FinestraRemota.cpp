/*
 * Shared groundwork of the two remote windows. After the subclass's setupUi, prepara takes the
 * message box and the directory widget and sets the watch timer's period. caricaElenco and
 * salvaElenco move the directory between that widget and the FileElenco list the subclass passes.
 * rinviaTick puts a watch tick off while another operation holds the link's guard. consegna hands
 * over to the main window, while closeEvent goes back to the connection dialog unless m_occupato
 * marks a retrieval that must not be cut.
 */
#include "remote/FinestraRemota.h"

#include "common/Dialogs.h"
#include "common/FieldColours.h"
#include "common/SettingsFields.h"
#include "link/GuardiaOperazioni.h"
#include "link/Modulo1.h"
#include "remote/ElencoCentraline.h"
#include "startup/ConnectionSteps.h"

#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

const QColor Giallo = FieldColours::fromBgr(0x0000FFFF);

// The remote texts end lines with CR LF or CR alone: one line break each.
QString righe(QString testo)
{
    // CR LF is replaced first so its CR does not become a second break: "a\r\nb\rc" becomes
    // "a\nb\nc".
    testo.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    testo.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return testo;
}

} // namespace

FinestraRemota::FinestraRemota(Modulo1& link, Dialogs& dialogs, ConnectionSteps& principale,
                               QWidget& dialogo, const QString& cartellaProgramma, QWidget* parent)
    : QMainWindow(parent), m_link(link), m_dialogs(dialogs), m_principale(principale),
      m_dialogo(dialogo), m_cartella(cartellaProgramma), m_oggi([] { return QDate::currentDate(); })
{
}

void FinestraRemota::prepara(QPlainTextEdit* testo, ElencoCentraline* elenco, int sorveglianza)
{
    m_testo = testo;
    m_elenco = elenco;
    // The customize hint drops the default decorations, leaving only the title and the close
    // button on a fixed-size window.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    FieldColours::setBackground(testo, Giallo);
    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer1.setInterval(sorveglianza);
}

bool FinestraRemota::caricaElenco(const QList<const FileElenco*>& file)
{
    QString errore;
    // A file that cannot be created gets a box of its own, but the load goes on for the rest.
    for (const FileElenco* f : file)
        if (!f->creaSeManca(&errore))
            m_dialogs.message(QStringLiteral("Attenzione"),
                              QStringLiteral("Impossibile creare l'elenco delle centraline\n%1\n%2")
                                  .arg(QDir::toNativeSeparators(f->percorso()), errore),
                              Dialogs::Icon::Warning);

    // Starts from the widget's current texts, so the columns no file reaches keep what the window
    // already shows.
    Elenco elenco = m_elenco->elenco();
    std::optional<int> primo;
    // Every file is read even beside a short first one, so that a save does
    // not blank what the others hold.
    for (const FileElenco* f : file) {
        // Every file is read even after a short first one.
        const std::optional<int> letti = f->leggi(elenco);
        if (f == file.first())
            primo = letti;
    }
    m_elenco->impostaElenco(elenco);
    // Only the first file's count decides: with a first file of 3 columns, fewer than 210 fields,
    // or a file that cannot be read at all, gives false.
    return primo && *primo >= file.first()->campiCompleti();
}

bool FinestraRemota::salvaElenco(const QList<const FileElenco*>& file)
{
    const Elenco elenco = m_elenco->elenco();
    // Files are written in list order and the first failure stops the rest; the ones already
    // written stay written.
    for (const FileElenco* f : file) {
        QString errore;
        if (!f->scrivi(elenco, &errore)) {
            m_dialogs.message(
                QStringLiteral("Attenzione"),
                QStringLiteral("Impossibile salvare l'elenco delle centraline\n%1\n%2\n"
                               "I dati restano nella finestra.")
                    .arg(QDir::toNativeSeparators(f->percorso()), errore),
                Dialogs::Icon::Warning);
            return false;
        }
    }
    return true;
}

QString FinestraRemota::filePortaModem() const
{
    return QDir(m_cartella).filePath(QStringLiteral("pmodem.ini"));
}

void FinestraRemota::leggiPortaModem()
{
    const QString pmodem = filePortaModem();
    SettingsFields::createIfMissing(pmodem);
    const std::optional<QList<double>> numeri = SettingsFields::readNumbers(pmodem);
    // Only the last number in the file counts; an unreadable file or one with no numbers falls
    // back to the link's NumeroPorta.
    PortaModem = numeri && !numeri->isEmpty() ? numeroPorta(numeri->last()) : m_link.NumeroPorta;
}

int FinestraRemota::numeroPorta(double valore)
{
    // Rounds down, then clamps into the 16-bit range: 3.9 gives 3, 70000 gives 32767 and -1e6
    // gives -32768.
    return int(std::clamp(std::floor(valore), -32768.0, 32767.0));
}

void FinestraRemota::colloca()
{
    if (const QScreen* schermo = QGuiApplication::primaryScreen()) {
        const QRect area = schermo->availableGeometry();
        // Centred horizontally and set 15% of the free height from the top, using the dialog's
        // size rather than this window's: a 1080-high area and a 400-high dialog put the top at
        // 102 below the area's top.
        move(area.left() + (area.width() - m_dialogo.width()) / 2,
             area.top() + int(0.15 * (area.height() - m_dialogo.height())));
    }
}

void FinestraRemota::messaggio(const QString& testo)
{
    m_testo->setPlainText(righe(testo));
}

void FinestraRemota::aggiungiMessaggio(const QString& testo)
{
    m_testo->appendPlainText(righe(testo));
}

bool FinestraRemota::rinviaTick(std::function<void()> tick)
{
    // With no operation in progress the tick runs now and false is returned; otherwise the tick is
    // handed to the guard to run once it is free.
    if (!m_link.guardia().inCorso())
        return false;
    m_link.guardia().quandoLibera(this, std::move(tick));
    return true;
}

void FinestraRemota::consegna(bool nascondiDialogo)
{
    if (nascondiDialogo) {
        // The dialog is disabled as well as hidden.
        m_dialogo.hide();
        m_dialogo.setEnabled(false);
    }
    hide();
    setEnabled(false);
    m_principale.mostraFinestra();
}

void FinestraRemota::chiudiLinea()
{
    m_link.Chiudi_Porta();
}

void FinestraRemota::closeEvent(QCloseEvent* event)
{
    // Not while a retrieval waits for the logger: it would go on filling the
    // main window with the line closed under it.
    if (m_occupato) {
        m_link.guardia().rifiutaChiusura();
        event->ignore();
        return;
    }
    // The watch stops before anything else, so no tick runs while the window closes and the line
    // is shut through the overridable chiudiLinea.
    Timer1.stop();
    setEnabled(false);
    hide();
    m_dialogo.show();
    chiudiLinea();
    event->accept();
}
