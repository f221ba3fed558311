#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace Ui {
class Form1;
}

// A logger's configuration as a file a person can read and compare: a
// header with the format version and the logger's model code, then one
// "name=value" line per setting (the name is the main window's box), every
// value exactly as the box holds it, numbers with a point, and an end marker
// so a file cut short is told from a whole one.
class FotoConfigurazione
{
public:
    static constexpr int Versione = 1;

    enum class Tipo
    {
        Testo,
        Numero,
        Canali // a channel count: a whole number from 0 to 16
    };
    struct Voce
    {
        QString nome;
        Tipo tipo;
    };
    // Every setting a snapshot holds, in the order of the file.
    static const QList<Voce>& voci();

    struct Esito
    {
        bool valido = false;
        // One line per refused setting or header fault.
        QStringList errori;
    };

    int modello = 0;
    // Values in the order of voci().
    QList<QPair<QString, QString>> valori;

    // The settings as the main window's boxes hold them.
    static FotoConfigurazione daFinestra(const Ui::Form1& ui, int modello);

    // The file's lines (written with CR LF and Latin-1, as every file of the
    // program); false with the reason when a value cannot be kept in a line.
    bool righe(QStringList* righe, QString* errore) const;

    // Reads a file's text; refuses a newer version, another model, a file
    // cut short, and every malformed setting, each named in the result.
    static Esito leggi(const QString& testo, int modelloAtteso, FotoConfigurazione* foto);

    QString valore(const QString& nome) const;
};
