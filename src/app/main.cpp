/*
 * Starts the desktop program. It builds the serial port, TCP client, clock and dialogs that
 * Modulo1 uses for the link, then the two forms and Ini, which starts things off. Either form's
 * fineProgramma ends the program, since closing the last window does not. The modem and network
 * windows are built only when form2 asks for them, through the openers apertura makes.
 */
#include "common/FunzioniAvanzate.h"
#include "common/QtDialogs.h"
#include "link/ComPortNames.h"
#include "link/HardwareSerialPort.h"
#include "link/Modulo1.h"
#include "link/RealClock.h"
#include "link/TelnetTTYClient.h"
#include "remote/Modem.h"
#include "remote/ModemTCP.h"
#include "remote/ServizioFtpCurl.h"
#include "startup/Form1.h"
#include "startup/Form2.h"
#include "startup/Ini.h"

#include <QApplication>
#include <QPointer>

#include <functional>

namespace {

// What opens a remote window: it is loaded on each opening after it was
// closed; after a connection it is only hidden and comes back as it was.
template <typename Finestra, typename... Argomenti>
std::function<void()> apertura(QPointer<Finestra>& finestra, Argomenti&... argomenti)
{
    // The closure captures the pointer and the arguments by reference, so they must outlive it;
    // here they are locals of main that live until exec returns.
    return [&finestra, &argomenti...] {
        if (!finestra) {
            // The QPointer becomes null when the window is deleted on close, so the next opening
            // builds a new one, while a window that was only hidden is reused as it was.
            finestra = new Finestra(argomenti...);
            finestra->setAttribute(Qt::WA_DeleteOnClose);
        }
        finestra->setEnabled(true);
        finestra->show();
        finestra->raise();
    };
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vkdesk"));
    // The program ends when the main window or the connection dialog closes.
    QApplication::setQuitOnLastWindowClosed(false);

    const QString cartella = ComPortNames::programFolder();
    const ComPortNames names(cartella);
    HardwareSerialPort port(names);
    TelnetTTYClient tcp;
    RealClock clock;
    QtDialogs dialogs;
    Modulo1 link(port, tcp, clock, dialogs);

    FunzioniAvanzate funzioni(cartella);

    Form1 form1(link, dialogs, funzioni, cartella);
    Form2 form2(link, dialogs, funzioni, form1, cartella);
    Ini ini(form2, clock);
    QObject::connect(&form1, &Form1::fineProgramma, &app, &QApplication::quit);
    QObject::connect(&form2, &Form2::fineProgramma, &app, &QApplication::quit);

    QPointer<Modem> modem;
    QPointer<ModemTCP> internet;
    ServizioFtpCurl ftp;
    QWidget& dialogo = form2;
    ConnectionSteps& principale = form1;
    // The call with false receives the opener for the Modem window, and the one with true the
    // opener for the ModemTCP window.
    form2.impostaAccessoRemoto(false,
                               apertura(modem, link, dialogs, principale, dialogo, cartella));
    form2.impostaAccessoRemoto(
        true, apertura(internet, link, dialogs, principale, dialogo, ftp, cartella));

    ini.avvia();
    const int esito = app.exec();
    // Windows still alive at exit are deleted here; a null QPointer makes the delete do nothing.
    delete modem;
    delete internet;
    return esito;
}
