#pragma once

#include "FakeLink.h"
#include "common/FunzioniAvanzate.h"
#include "startup/Form1.h"
#include "startup/ui_Form1.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// A remote window's surroundings: the real main window on the fake link, the
// connection dialog's stand-in, the program's folder of the test's own, the
// link's port taken as open (as after "Connessione Modem").
struct BancoRemoto : FakeLink
{
    QTemporaryDir cartella;
    QWidget dialogo;
    FunzioniAvanzate funzioni{cartella.path()};
    Form1 form1{link, dialogs, funzioni, cartella.path()};

    static QDate oggi() { return QDate(2026, 12, 13); }

    BancoRemoto() : FakeLink(Porta::MaiAperta) { link.PortaAperta = true; }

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
};
