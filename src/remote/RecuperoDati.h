#pragma once

#include <QString>

class Modulo1;
namespace Ui {
class Form1;
}

// "Riprova": the logger's settings read again with the older fixed-length
// exchanges, each the command letter alone and a wait for a number of
// characters, into the main window's boxes. Each value of a reply is three
// characters and a separator, so value k starts at character 4k - 3.
//
// Every wait is bounded (the link's reply time-out). The first exchange that
// fails stops the retrieval, and then no box is filled: the boxes show
// either the whole retrieval or what they showed before.
class RecuperoDati
{
public:
    explicit RecuperoDati(Modulo1& link) : m_link(link) {}

    // Empty when the boxes were filled; otherwise why not.
    QString esegui(Ui::Form1& ui);

private:
    // One exchange; false (and the reason kept) when the reply did not come whole.
    bool scambia(char lettera, int caratteri, QString& risposta);

    Modulo1& m_link;
    QString m_errore;
};
