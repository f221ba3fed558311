// Saves pictures of the start-up windows and of every page of the main
// window to a folder (default /tmp/shots), to look at them as a user would:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/tests/startup/shoot_windows
// Not a test; nothing here runs in CTest.
#include "FakeLink.h"
#include "FakeServizioFtp.h"
#include "about/About.h"
#include "common/FunzioniAvanzate.h"
#include "download/DatiRimanenti.h"
#include "live/GraficoStorico.h"
#include "monitor/Traffico.h"
#include "remote/Modem.h"
#include "remote/ModemTCP.h"
#include "snapshot/Avanzamento.h"
#include "snapshot/FinestraConfronto.h"
#include "snapshot/FinestraRipristino.h"
#include "snapshot/GruppiConfigurazione.h"
#include "startup/AdattamentiForm1.h"
#include "startup/Form1.h"
#include "startup/Form2.h"
#include "startup/Ini.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

namespace {

// Shows the widget and processes pending events so it is laid out and painted before grab(). The
// picture is saved as name.png in folder.
void save(QWidget& w, const QString& folder, const QString& name)
{
    w.show();
    QApplication::processEvents();
    w.grab().save(QDir(folder).filePath(name + ".png"));
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The first argument, if any, chooses the output folder.
    const QString folder =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/shots");
    // mkpath creates any missing parent folders and succeeds if the folder already exists.
    QDir().mkpath(folder);

    FakeLink fake;
    Modulo1& link = fake.link;
    ScriptedDialogs& dialogs = fake.dialogs;
    VirtualClock& clock = fake.clock;
    // Settings go to a temporary folder that is removed at exit, so each run starts with no saved
    // settings.
    QTemporaryDir settings;

    FunzioniAvanzate funzioni(settings.path());
    Form1 form1(link, dialogs, funzioni, settings.path());
    Form2 form2(link, dialogs, funzioni, form1, settings.path());
    Ini ini(form2, clock);
    save(ini, folder, "ini");
    save(form2, folder, "form2");
    form2.hide();

    // One picture per tab page, named by the page index.
    for (int i = 0; i < form1.ui.SSTab1->count(); ++i) {
        form1.ui.SSTab1->setCurrentIndex(i);
        save(form1, folder, QStringLiteral("form1_page%1").arg(i));
    }
    // Switches the main window to the analogue model's layout, then shoots pages 1 and 4 again in
    // that form.
    AdattamentiForm1::modelloAnalogico(form1.ui, "NVK VK42-VK84 16 BIT DATALOGGER");
    for (int i : {1, 4}) {
        form1.ui.SSTab1->setCurrentIndex(i);
        save(form1, folder, QStringLiteral("form1_analog_page%1").arg(i));
    }
    About about;
    save(about, folder, "about");

    // The modem window, one picture for each kind of page: ascending rows,
    // descending rows, the "Datalogger" pages with their own captions; an
    // entry selected and some texts in the boxes.
    {
        Modem modem(link, dialogs, form1, form2, settings.path());
        ElencoCentraline& elenco = *modem.ui.Elenco;
        // caselle is indexed [row][column]. Row 3 is filled and selected, and row 12 has only a
        // name, so the pages show both a full and a sparse entry.
        elenco.caselle[3][0]->setText("Diga nord, valle");
        elenco.caselle[3][1]->setText("0301234567");
        elenco.caselle[3][2]->setText("31/12/2027");
        elenco.caselle[3][3]->setText("13/12/2026");
        elenco.caselle[12][0]->setText("Frana Ponte");
        elenco.seleziona(3);
        modem.ui.Text1->setPlainText("Modem Trovato su Com 2\nVK-SIM HAYES MODEM 9600 GSM\n\nOK");
        for (int pagina : {0, 1, 5, 6}) {
            elenco.mostraPagina(pagina);
            save(modem, folder, QStringLiteral("modem_page%1").arg(pagina));
        }
        form2.hide();
    }

    // The internet window: its pages have the same columns throughout.
    {
        FakeServizioFtp ftp;
        ModemTCP internet(link, dialogs, form1, form2, ftp, settings.path());
        ElencoCentraline& elenco = *internet.ui.Elenco;
        elenco.caselle[3][0]->setText("dati/diga4");
        elenco.caselle[3][1]->setText("ftp.example.net:2121");
        elenco.caselle[3][2]->setText("tecnico");
        elenco.caselle[3][3]->setText("p@ss:w/rd");
        elenco.seleziona(3);
        internet.ui.Text1->setPlainText("Connessione a 192.0.2.10");
        for (int pagina : {0, 6}) {
            elenco.mostraPagina(pagina);
            save(internet, folder, QStringLiteral("modemtcp_page%1").arg(pagina));
        }
        form2.hide();
    }

    // The traffic monitor after a probe, then with the advanced functions.
    {
        // Replies are scripted before the probe, so Cerca_Datalogger and the "H 0," command find
        // answers. aggiorna then shows that exchange in the monitor.
        fake.port.replyTo("V", "OK");
        fake.port.replyTo("H 0,", "8,\r\n");
        Traffico traffico(link.traffico(), dialogs, funzioni);
        link.Cerca_Datalogger(1);
        link.Invia_Comando("H", " 0,");
        link.Leggi_Risposta();
        traffico.aggiorna();
        save(traffico, folder, "traffico");
        // Advanced functions are switched on only for the second picture and switched off again,
        // so the later windows start without them.
        funzioni.imposta(true);
        save(traffico, folder, "traffico_advanced");
        funzioni.imposta(false);
    }

    // The configuration file's windows: a comparison, a restore with its
    // outcome, the progress.
    {
        GruppiConfigurazione gruppi(form1, link, dialogs);
        QStringList titoli;
        for (const auto& gruppo : gruppi.gruppi())
            titoli << gruppo.titolo;
        // Each entry holds a key, the logger's value and the file's value. An empty file value
        // becomes the fourth Riga field being false, as for Sensori_An.CA_20.
        const QList<QStringList> valori = {{"Nome_Centralina", "DIGA 04", "DIGA 05"},
                                           {"data_0", "9", "9"},
                                           {"conversione_1", "030", "045"},
                                           {"MUX_1", "5", "3"},
                                           {"Sensori_An.CA_20", "0.5", ""},
                                           {"Allarmi_An.CA_3", "900.5", "950"},
                                           {"GPRS_9", "dati", "web"},
                                           {"data_logging", "1", "0"}};
        QList<Differenze::Riga> righe;
        for (const QStringList& v : valori)
            righe.append({v[0], gruppi.gruppoDi(v[0]), true, !v[2].isEmpty(), v[1], v[2]});
        FinestraConfronto confronto("/home/tecnico/DIGA.vkc", righe, titoli);
        save(confronto, folder, "confronto");
        // Drops the data_0 row, whose two values are equal, before the restore window.
        righe.removeAt(1);
        QList<FinestraRipristino::Scelta> scelte;
        // A new choice starts whenever a row's group differs from the previous row's, so a group
        // gets one choice only when its rows are adjacent.
        for (const Differenze::Riga& riga : righe)
            if (scelte.isEmpty() || scelte.constLast().gruppo != riga.gruppo)
                scelte.append(
                    {riga.gruppo, titoli[riga.gruppo], gruppi.gruppi()[riga.gruppo].azzeraMemoria});
        FinestraRipristino ripristino("/home/tecnico/DIGA.vkc", righe, titoli, scelte);
        save(ripristino, folder, "ripristino");
        // After the removal, row 3 is Sensori_An.CA_20, the row marked as not restored. That makes
        // 1 failure out of the 7 rows named in the summary.
        for (int r = 0; r < righe.size(); ++r)
            ripristino.mostraEsito(
                r, r == 3 ? "NON ripristinata: canale non in uso" : "ripristinata", r != 3);
        ripristino.mostraRiepilogo("Ripristino incompleto: 1 su 7 impostazioni scritte non hanno "
                                   "nel datalogger il valore del file (colonna Esito).");
        save(ripristino, folder, "ripristino_esito");
        Avanzamento avanzamento("Salva configurazione");
        // A run of 19 steps shown at step 7, so the bar is part way along.
        avanzamento.inizia(19);
        avanzamento.passo(7, "Lettura: le proprietà dei sensori del MUX1");
        save(avanzamento, folder, "avanzamento");
    }

    // With every hidden control shown.
    funzioni.imposta(true);
    for (int i : {0, 3, 4, 5}) {
        form1.ui.SSTab1->setCurrentIndex(i);
        save(form1, folder, QStringLiteral("form1_advanced_page%1").arg(i));
    }
    save(form2, folder, "form2_advanced");
    form2.hide();
    // The download window is opened through the main window's own command and reached through
    // datiRimanenti().
    form1.cmdScaricaRimanenti();
    DatiRimanenti& incrementale = *form1.datiRimanenti();
    save(incrementale, folder, "datirimanenti");
    QFile annuale(incrementale.percorsoFile());
    // Writes 60 hourly rows with three channels cycling in 800–806, 846–850 and 900–910, each line
    // ending in ",\r\n". The chart is drawn and shot only if the file opened.
    if (annuale.open(QIODevice::WriteOnly)) {
        annuale.write("Date, CH0, CH1, CH2,\r\n");
        for (int r = 0; r < 60; ++r)
            annuale.write(QDateTime(QDate(2026, 3, 1), QTime(0, 0))
                              .addSecs(r * 3600)
                              .toString("dd/MM/yyyy HH:mm:ss,")
                              .toLatin1() +
                          QByteArray::number(800 + r % 7) + ',' + QByteArray::number(850 - r % 5) +
                          ',' + QByteArray::number(900 + r % 11) + ",\r\n");
        annuale.close();
        incrementale.cmdGraf();
        save(*incrementale.grafico(), folder, "graficostorico");
    }
    // No app.exec(): the program ends after the last picture, without entering the event loop.
    return 0;
}
