#include "common/FunzioniAvanzate.h"
#include "common/QtDialogs.h"
#include "link/ComPortNames.h"
#include "link/HardwareSerialPort.h"
#include "link/Modulo1.h"
#include "link/RealClock.h"
#include "link/SocketTcpClient.h"
#include "remote/Modem.h"
#include "startup/Form1.h"
#include "startup/Form2.h"
#include "startup/Ini.h"

#include <QApplication>
#include <QPointer>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vkdesk"));
    // The program ends when the main window or the connection dialog closes.
    QApplication::setQuitOnLastWindowClosed(false);

    const QString cartella = ComPortNames::programFolder();
    const ComPortNames names(cartella);
    HardwareSerialPort port(names);
    SocketTcpClient tcp;
    RealClock clock;
    QtDialogs dialogs;
    Modulo1 link(port, tcp, clock, dialogs);

    FunzioniAvanzate funzioni(cartella);

    Form1 form1(link, dialogs, funzioni, cartella);
    Form2 form2(link, dialogs, funzioni, form1, cartella);
    Ini ini(form2, clock);
    QObject::connect(&form1, &Form1::fineProgramma, &app, &QApplication::quit);
    QObject::connect(&form2, &Form2::fineProgramma, &app, &QApplication::quit);

    // The modem window is loaded on each opening after it was closed; after a
    // connection it is only hidden and comes back as it was.
    QPointer<Modem> modem;
    form2.impostaAccessoRemoto(false, [&] {
        if (!modem) {
            modem = new Modem(link, dialogs, form1, form2, cartella);
            modem->setAttribute(Qt::WA_DeleteOnClose);
        }
        modem->setEnabled(true);
        modem->show();
        modem->raise();
    });

    ini.avvia();
    const int esito = app.exec();
    delete modem;
    return esito;
}
