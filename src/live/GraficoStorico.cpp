/*
 * Shows a year's readings in a chart window. The ticked channel boxes and an optional day range
 * choose what cmdDisegna copies into m_T: the date column followed by one column per chosen
 * channel. disegna draws m_T, and cmdEsporta writes that same table. Any click on a box disables
 * export until the next drawing, so an export always matches what is shown. svuota resets the
 * chart and leaves m_T as a single "0" row.
 */
#include "live/GraficoStorico.h"

#include "common/Dialogs.h"
#include "common/TextForms.h"
#include "download/mFile.h"
#include "live/CaricaStorico.h"
#include "live/EsportazioneCsv.h"
#include "live/PenneGrafico.h"
#include "live/TabellaGrafico.h"
#include "live/TracciaCanale.h"
#include "ui_GraficoStorico.h"

#include <QCategoryAxis>
#include <QChart>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QLegendMarker>
#include <QLineSeries>
#include <QSaveFile>
#include <QScreen>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QString AzioneAnnullata = QStringLiteral("Azione annullata");
const QString Esportazione = QStringLiteral("Esportazione dati");
// Box m sits at row m / 8, column m % 8; for example, CH10 is at row 1, column 2.
constexpr int CasellePerRiga = 8;

// A day typed in a date box, in the day/month/year order of the data.
QDate giornoDigitato(const QString& testo)
{
    const QString t = testo.trimmed();
    // The formats are tried in order and the first valid one wins. Single-digit days and months
    // are accepted.
    for (const char* formato : {"d/M/yyyy", "d-M-yyyy", "d.M.yyyy", "yyyy-M-d"}) {
        const QDate d = QDate::fromString(t, QLatin1String(formato));
        if (d.isValid())
            return d;
    }
    return QDate();
}

double valoreCella(const QString& testo)
{
    // A text that TextForms does not take as a number becomes NaN, not zero.
    return TextForms::isNumber(testo) ? TextForms::value(testo)
                                      : std::numeric_limits<double>::quiet_NaN();
}

// Channel m's colour (the first eight as the live chart's), width 1.
QPen pennaCanale(int m)
{
    // Colours repeat every NumeroPenne channels.
    QPen pen = PenneGrafico::penna(m % PenneGrafico::NumeroPenne);
    pen.setStyle(Qt::SolidLine);
    pen.setWidth(1);
    return pen;
}

} // namespace

GraficoStorico::GraficoStorico(const TabellaGrafico& tabella, Dialogs& dialogs, int righeScartate,
                               QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui(std::make_unique<Ui::GraficoStorico>()), m_tabella(tabella), m_dialogs(dialogs),
      m_asseX(new QCategoryAxis(this)), m_asseY(new QValueAxis(this))
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);

    // Eight boxes by design; a file with more channels gets one for each.
    m_chkCH = {ui->chkCH_0, ui->chkCH_1, ui->chkCH_2, ui->chkCH_3,
               ui->chkCH_4, ui->chkCH_5, ui->chkCH_6, ui->chkCH_7};
    const int canali = std::clamp(m_tabella.NumCanaliGrafico, 0, CaricaStorico::MassimoCanali);
    // Example: with 10 channels, boxes CH8 and CH9 are created at row 1, columns 0 and 1.
    for (int m = int(m_chkCH.size()); m < canali; ++m) {
        auto* casella = new QCheckBox(QStringLiteral("CH%1").arg(m), this);
        casella->setObjectName(QStringLiteral("chkCH_%1").arg(m));
        ui->layoutCanali->addWidget(casella, m / CasellePerRiga, m % CasellePerRiga);
        m_chkCH.append(casella);
    }
    for (int m = 0; m < m_chkCH.size(); ++m) {
        // With 3 channels, CH3 to CH7 are hidden, and popola_grafico ignores hidden boxes.
        m_chkCH[m]->setVisible(m < canali);
        // The drawing no longer matches the ticks: no export until redrawn.
        connect(m_chkCH[m], &QCheckBox::clicked, ui->cmdEsporta,
                [this] { ui->cmdEsporta->setEnabled(false); });
    }
    // The boxes stay side by side at the left, however few are shown.
    ui->layoutCanali->setColumnStretch(CasellePerRiga, 1);
    if (righeScartate > 0) {
        ui->lblScartate->setText(
            QStringLiteral("Righe non valide, non disegnate: %1").arg(righeScartate));
        ui->lblScartate->show();
    }

    m_giorni.reserve(m_tabella.NumRigheGrafico);
    // m_giorni[i] is the day of table row i + 1.
    for (int r = 1; r <= m_tabella.NumRigheGrafico; ++r)
        m_giorni.append(CaricaStorico::giorno(m_tabella.cella(r, 0)));

    QChart* chart = grafico();
    m_asseX->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    m_asseX->setLabelsAngle(-45);
    m_asseX->setTruncateLabels(false);
    chart->addAxis(m_asseX, Qt::AlignBottom);
    chart->addAxis(m_asseY, Qt::AlignLeft);
    chart->legend()->setAlignment(Qt::AlignRight);
    svuota();

    setFixedSize(sizeHint().expandedTo(size()));
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());

    connect(ui->cmdDisegna, &QPushButton::clicked, this, &GraficoStorico::cmdDisegna);
    connect(ui->cmdEsporta, &QPushButton::clicked, this, &GraficoStorico::cmdEsporta);
    connect(ui->cmdChiudi, &QPushButton::clicked, this, &GraficoStorico::cmdChiudi);
}

GraficoStorico::~GraficoStorico() = default;

QChart* GraficoStorico::grafico() const
{
    return ui->MSChart1->chart();
}

bool GraficoStorico::controlla_date()
{
    const QString dal = ui->txtDal->text().trimmed();
    const QString al = ui->txtAl->text().trimmed();
    if (dal.isEmpty() && al.isEmpty())
        return true;
    if (!dal.isEmpty() && !giornoDigitato(dal).isValid()) {
        m_dialogs.message(AzioneAnnullata,
                          QStringLiteral("Specificare una data di inizio valida."));
        return false;
    }
    if (!al.isEmpty() && !giornoDigitato(al).isValid()) {
        m_dialogs.message(AzioneAnnullata, QStringLiteral("Specificare una data di fine valida."));
        return false;
    }
    // An end day equal to the start day is accepted.
    if (dal.isEmpty() || al.isEmpty() || giornoDigitato(al) >= giornoDigitato(dal))
        return true;
    m_dialogs.message(
        AzioneAnnullata,
        QStringLiteral("La data di fine deve essere successiva alla data di inizio."));
    return false;
}

void GraficoStorico::svuota()
{
    grafico()->removeAllSeries();
    for (const QString& e : m_asseX->categoriesLabels())
        m_asseX->remove(e);
    m_asseX->setVisible(false);
    m_asseY->setVisible(false);
    // Keeping one row means m_T is never empty.
    m_T = {{QStringLiteral("0")}};
    m_passo = 1;
}

void GraficoStorico::popola_grafico()
{
    m_canali.clear();
    for (int m = 0; m < m_chkCH.size(); ++m)
        if (!m_chkCH[m]->isHidden() && m_chkCH[m]->isChecked())
            m_canali.append(m);
    svuota();
    if (m_canali.isEmpty())
        return;

    // The rows from the first day on or after "dal" to the last day on or
    // before "al" (rows 1 ... NumRigheGrafico, in order of time).
    int a = 1;
    int b = int(m_giorni.size());
    const QDate dal = giornoDigitato(ui->txtDal->text());
    const QDate al = giornoDigitato(ui->txtAl->text());
    // Example: with days [x, x, y, z] and dal = y, the first match is at index 2, so a = 3.
    if (dal.isValid()) {
        const auto primo = std::find_if(m_giorni.cbegin(), m_giorni.cend(),
                                        [&](const QDate& g) { return g >= dal; });
        if (primo == m_giorni.cend())
            return;
        a = int(primo - m_giorni.cbegin()) + 1;
    }
    if (al.isValid()) {
        const auto ultimo = std::find_if(m_giorni.crbegin(), m_giorni.crend(),
                                         [&](const QDate& g) { return g.isValid() && g <= al; });
        if (ultimo == m_giorni.crend())
            return;
        // A reverse iterator at index k lies k + 1 from crend. With al = y, the match is at index
        // 2, so b = 3.
        b = int(m_giorni.crend() - ultimo);
    }
    // A start after the end, or no matching rows, leaves the chart empty.
    if (a > b)
        return;

    const int R = b - a;
    m_T.clear();
    m_T.reserve(R + 1);
    for (int r = 0; r <= R; ++r) {
        QStringList riga{m_tabella.cella(a + r, 0)};
        for (int m : std::as_const(m_canali))
            riga.append(m_tabella.cella(a + r, m + 1));
        m_T.append(riga);
    }
    m_passo = PenneGrafico::passoEtichette(R);
    disegna();
}

void GraficoStorico::disegna()
{
    QChart* chart = grafico();
    double minimo = std::numeric_limits<double>::infinity();
    double massimo = -minimo;
    for (int c = 0; c < m_canali.size(); ++c) {
        // However long the range, each line gets a bounded number of points
        // that keep its peaks.
        TracciaCanale traccia;
        for (const QStringList& riga : std::as_const(m_T))
            traccia.aggiungi(valoreCella(riga.at(c + 1)));
        const QString nome = QStringLiteral("CH%1").arg(m_canali.at(c));
        const QList<QList<QPointF>> pezzi = traccia.segmenti();
        // There is one series per segment, all sharing the name and pen. Only the first keeps its
        // legend marker, so each channel appears once. A channel with no segments still gets one
        // empty series and its legend entry.
        for (qsizetype i = 0; i < std::max<qsizetype>(1, pezzi.size()); ++i) {
            auto* serie = new QLineSeries(chart);
            serie->setName(nome);
            serie->setPen(pennaCanale(m_canali.at(c)));
            if (i < pezzi.size()) {
                for (const QPointF& p : pezzi.at(i)) {
                    minimo = std::min(minimo, p.y());
                    massimo = std::max(massimo, p.y());
                }
                // A reading alone between two gaps has no line: a dot.
                serie->setPointsVisible(pezzi.at(i).size() == 1);
                serie->replace(pezzi.at(i));
            }
            chart->addSeries(serie);
            serie->attachAxis(m_asseX);
            serie->attachAxis(m_asseY);
            for (QLegendMarker* marcatore : chart->legend()->markers(serie))
                marcatore->setVisible(i == 0);
        }
    }

    // Category x is row x of the table; a label on every m_passo-th one.
    m_asseX->setStartValue(-1);
    // Example: 25 rows with m_passo = 5 put labels on rows 0, 5, 10, 15 and 20.
    for (int x = 0; x < m_T.size(); x += m_passo)
        m_asseX->append(m_T.at(x).at(0), x);
    // A single row still gets the span 0 to 1.
    m_asseX->setRange(0, std::max<qsizetype>(1, m_T.size() - 1));
    m_asseX->setVisible(true);
    // With no finite value, because every cell is non-numeric, the axis falls back to 0 to 1.
    if (!std::isfinite(minimo)) {
        minimo = 0;
        massimo = 1;
    }
    // Example: readings from 10 to 20 give the axis 9 to 21; a flat reading of 5 gives 4 to 6.
    const double margine = massimo > minimo ? (massimo - minimo) * 0.1 : 1.0;
    m_asseY->setRange(minimo - margine, massimo + margine);
    m_asseY->setVisible(true);
}

void GraficoStorico::cmdDisegna()
{
    if (!controlla_date())
        return;
    popola_grafico();
    // Export is re-enabled even when the range or ticks produced nothing, in which case the export
    // has only the header and the "0" row.
    ui->cmdEsporta->setEnabled(true);
}

void GraficoStorico::cmdEsporta()
{
    Dialogs::SaveRequest richiesta;
    richiesta.title = Esportazione;
    richiesta.filter = QStringLiteral("csv file (*.csv)");
    richiesta.defaultSuffix = QStringLiteral("csv");
    const QString percorso = m_dialogs.saveFile(richiesta);
    if (percorso.isEmpty())
        return;
    mFile file(m_dialogs);
    // When File_Occupato reports true, the export stops here.
    if (file.File_Occupato(percorso))
        return;

    // Written beside and put in place whole: a failure leaves an older file
    // as it was, and is said.
    QSaveFile uscita(percorso);
    const QByteArray testo = EsportazioneCsv::contenuto(m_T, m_canali, m_tabella.NumCanaliGrafico);
    if (!uscita.open(QIODevice::WriteOnly) || uscita.write(testo) != testo.size() ||
        !uscita.commit()) {
        m_dialogs.message(Esportazione,
                          QStringLiteral("Impossibile scrivere il file %1\n%2")
                              .arg(QDir::toNativeSeparators(percorso), uscita.errorString()),
                          Dialogs::Icon::Warning);
        return;
    }
    m_dialogs.message(Esportazione, QStringLiteral("Dati esportati nel file ") +
                                        QDir::toNativeSeparators(percorso) + QLatin1Char('.'));
}

void GraficoStorico::cmdChiudi()
{
    close();
}

void GraficoStorico::closeEvent(QCloseEvent* event)
{
    event->accept();
    // The event is accepted, so with WA_DeleteOnClose the window is deleted after chiuso is
    // emitted.
    emit chiuso();
}
