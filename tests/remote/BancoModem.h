#pragma once

#include "BancoRemoto.h"
#include "remote/Modem.h"

#include <memory>

// The modem window with the real main window on the fake port, its files in
// a folder of the test's own. The window is built by apri(), after the test
// has laid out the files it should find.
struct BancoModem : BancoRemoto
{
    std::unique_ptr<Modem> modem;

    // A whole modem.ini: entry 4 is "Diga nord", 0301234567, 31/12/2027;
    // the others are empty.
    void elencoCompleto() const
    {
        QByteArray testo;
        for (int i = 0; i < 70; ++i)
            testo += i == 4 ? QByteArray("Diga nord\r\n0301234567\r\n31/12/2027\r\n")
                            : QByteArray("\r\n\r\n\r\n");
        scrivi(QStringLiteral("modem.ini"), testo);
    }

    Modem& apri()
    {
        modem = std::make_unique<Modem>(link, dialogs, form1, dialogo, cartella.path());
        modem->impostaOggi(oggi);
        return *modem;
    }

    QString messaggio() const { return modem->ui.Text1->toPlainText(); }
};
