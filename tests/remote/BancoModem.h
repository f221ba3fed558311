#pragma once

#include "FakeLink.h"
#include "common/FunzioniAvanzate.h"
#include "remote/Modem.h"
#include "startup/Form1.h"
#include "startup/ui_Form1.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

// The modem window with the real main window on the fake port, its files in
// a folder of the test's own, as after "Connessione Modem" (the link keeps
// the port open). The window is built by apri(), after the test has laid
// out the files it should find.
struct BancoModem : FakeLink
{
    QTemporaryDir cartella;
    QWidget dialogo;
    FunzioniAvanzate funzioni{cartella.path()};
    Form1 form1{link, dialogs, funzioni, cartella.path()};
    std::unique_ptr<Modem> modem;

    static QDate oggi() { return QDate(2026, 12, 13); }

    BancoModem() : FakeLink(Porta::MaiAperta) { link.PortaAperta = true; }

    QString percorso(const QString& nome) const { return cartella.filePath(nome); }

    void scrivi(const QString& nome, const QByteArray& byte) const
    {
        QFile file(percorso(nome));
        if (file.open(QIODevice::WriteOnly))
            file.write(byte);
    }

    QByteArray leggi(const QString& nome) const
    {
        QFile file(percorso(nome));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<manca>");
    }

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
