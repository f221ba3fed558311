#pragma once

#include "common/Datalogger.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <array>

class Dialogs;
class Modulo1;
class QLineEdit;
class QPushButton;

// What the two per-channel windows (sensor properties, alarms) share: the
// channel counts taken from the main window's MUX boxes, the eight read/write
// buttons locked while one runs, and the life of the window: the main window
// is hidden while it is open and shown again when it closes, and a closed
// window is discarded so the next opening starts from "Da Leggere". It does
// not close while an operation waits for the logger.
class FinestraCanali : public QWidget
{
    Q_OBJECT
public:
    static constexpr int NumeroMux = 4;
    static constexpr int Righe = Datalogger::CanaliPerMux;
    using CaselleMux = std::array<QLineEdit*, NumeroMux>;

    // The channel count in a MUX box: its numeric value, whole channels only,
    // never more than the window's sixteen rows (a text that is no number: 0).
    static int canaliDaTesto(const QString& testo);

    // Shows the window in place of the main window.
    void apri();

    // Whether the window was closed (it is deleted at the next turn of the
    // event loop).
    bool chiusa() const { return m_chiusa; }

protected:
    FinestraCanali(const CaselleMux& mux, QWidget* finestraPrincipale, Modulo1& link,
                   Dialogs& dialogs, QWidget* parent);

    // The count of multiplexer m at this moment.
    int canali(int m) const;

    void impostaPulsanti(const QList<QPushButton*>& pulsanti) { m_pulsanti = pulsanti; }
    void abilitaPulsanti(bool abilitati);

    // The window's arrays of controls, named "<prefisso>_<i>" in the .ui.
    template <typename W, std::size_t N> std::array<W*, N> serie(const char* prefisso) const
    {
        std::array<W*, N> controlli{};
        for (std::size_t i = 0; i < N; ++i)
            controlli[i] =
                findChild<W*>(QStringLiteral("%1_%2").arg(QLatin1String(prefisso)).arg(i));
        return controlli;
    }

    // Names each box of a column for assistive tools after the heading above
    // it and the channel number beside it ("Zero_Volt 3").
    template <std::size_t N>
    static void nominaColonna(const QString& intestazione, const std::array<QLineEdit*, N>& caselle)
    {
        for (std::size_t i = 0; i < N; ++i)
            nomina(caselle[i], intestazione + QLatin1Char(' ') + QString::number(i));
    }
    static void nomina(QLineEdit* casella, const QString& nome);

    void closeEvent(QCloseEvent* evento) override;

    Modulo1& m_link;
    Dialogs& m_dialogs;

private:
    CaselleMux m_mux;
    QWidget* m_finestraPrincipale;
    QList<QPushButton*> m_pulsanti;
    bool m_chiusa = false;
};
