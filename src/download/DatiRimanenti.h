#pragma once

#include <QDateTime>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class Dialogs;
class FunzioniAvanzate;
class GraficoStorico;
class Modulo1;
class TabellaGrafico;

namespace Ui {
class DatiRimanenti;
}

// "Acquisizione dati": fetches only the readings the logger has not yet
// delivered, appends them to the yearly file in the program's folder, and can
// repeat this every n minutes while the window stays open. The logger is woken
// by raising DTR and let sleep again by lowering it; it sends its block in
// answer to "[" and forgets it only at the "]" that follows, which is sent
// once the block is stored (or found blank).
class DatiRimanenti : public QWidget
{
    Q_OBJECT
public:
    // The load: the year of `adesso`, DTR lowered, then the wait for the
    // first DTR tick (a pause of up to ten seconds).
    DatiRimanenti(Modulo1& link, Dialogs& dialogs, FunzioniAvanzate& funzioni,
                  TabellaGrafico& tabella, const QString& cartellaProgramma,
                  std::function<QDateTime()> adesso, QWidget* parent = nullptr);
    ~DatiRimanenti() override;

    std::unique_ptr<Ui::DatiRimanenti> ui;

    // One download now; the end of a download; a notice, then the end.
    void avvia_recupero_dati();
    void finisci_recupero_dati();
    void interrompi_recupero_dati(const QString& avviso);

    // The buttons, the year box's double click and the minute tick.
    void cmdTimer();
    void cmdFermaTimer();
    void cmdStart();
    void cmdChiudi();
    // The chart of the yearly file, every channel ticked and drawn.
    void cmdGraf();
    void txtAnno_DblClick();
    void Timer1_Timer();

    // The yearly file for the year in the box.
    QString percorsoFile() const;
    bool TimerAttivo() const { return m_timerAttivo; }
    int MinutiMancanti() const { return m_minutiMancanti; }
    int NumCanali() const { return m_numCanali; }
    const QTimer& Timer1() const { return m_timer1; }
    bool inCorso() const { return m_inCorso; }
    GraficoStorico* grafico() const;

    // The DTR tick, every ten seconds from the load.
    static constexpr double PeriodoDTR = 10.0;
    // A wake-up that fails this many times in a row ends the download.
    static constexpr int TentativiRisveglio = 3;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void scarica();
    bool sveglia();
    // The year and interval boxes: the digits left once "-", "." and ","
    // are removed; empty when nothing but digits is left.
    static std::optional<int> interoPulito(const QString& testo);
    void attendiTickDTR();
    void avviso(const QString& testo);

    Modulo1& m_link;
    Dialogs& m_dialogs;
    TabellaGrafico& m_tabella;
    QString m_cartella;
    std::function<QDateTime()> m_adesso;
    QTimer m_timer1;
    QPointer<GraficoStorico> m_grafico;
    double m_inizioDTR = 0; // the clock's time of the load's DTR start

    int m_numCanali = 0;
    int m_minutiMancanti = 0;
    int m_intervalloMinuti = 0;
    bool m_timerAttivo = false;
    bool m_inCorso = false;
};
