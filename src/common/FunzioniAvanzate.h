#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

// The switch that shows the controls the delivered layouts keep hidden. The
// line "FunzioniAvanzate=1" in opzioni.ini, in the program's folder, turns it
// on at start; anything else, or no file, leaves it off. The main window's
// menu entry turns it on and off and rewrites the file. Each window hands it
// the controls it governs; nothing else reads the file.
class FunzioniAvanzate : public QObject
{
    Q_OBJECT
public:
    explicit FunzioniAvanzate(const QString& cartellaProgramma, QObject* parent = nullptr);

    bool attive() const { return m_attive; }
    QString fileOpzioni() const;

    // Shows or hides every governed control at once and rewrites the file.
    // False, with the reason in `errore`, when the file could not be written;
    // the controls follow the switch all the same for this session.
    bool imposta(bool attive, QString* errore = nullptr);

    // Controls hidden by design: visible while the switch is on.
    void governa(const QList<QWidget*>& controlli);

signals:
    void cambiate(bool attive);

private:
    void applica(QWidget* controllo) const;

    QString m_cartella;
    bool m_attive = false;
    QList<QPointer<QWidget>> m_controlli;
};
