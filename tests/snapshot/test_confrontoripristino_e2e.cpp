/*
 * End-to-end tests of the configuration menu's compare and restore entries, driven over the
 * simulator bench. Each test first saves the logger's configuration to a file, changes the
 * simulated logger, then triggers a menu entry or the restore window's button. The checks cover
 * the rows the grid shows, the exact write commands the logger received, and the message boxes the
 * fake dialogs recorded. Cleanup closes the bench after every test function and every data row, so
 * each one starts from a fresh logger set up by setUpLogger.
 */
#include "BancoConfigurazione.h"
#include "snapshot/Avanzamento.h"
#include "snapshot/ConfrontaConfigurazione.h"
#include "snapshot/FinestraConfronto.h"
#include "snapshot/FinestraRipristino.h"
#include "snapshot/RipristinaConfigurazione.h"
#include "snapshot/SalvaConfigurazione.h"
#include "snapshot/TabellaConfronto.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

// "Confronta con il datalogger…" and "Ripristina configurazione…" against the
// logger simulator: a configuration saved, then changed in the logger.
class TestConfrontoRipristinoE2E : public QObject
{
    Q_OBJECT

    BancoConfigurazione b;

    // What the logger changed after the save, and the rows a comparison
    // shows for it: setting, value in the file, value in the logger.
    static void cambiaLogger(LoggerModel& m)
    {
        // Each assignment yields one row of differenzeAttese, in the same order; muxChannels is
        // left alone here, so the channel-count group never differs in these tests.
        m.identifier = "DIGA 05";
        m.intervalMinutes = 45;
        m.sensors[16 + 4].zeroVolt = "0.7";
        m.alarms[3].upper = "950";
        m.smsNumbers[1] = "3339999999";
        m.gprs[9] = "web";
        m.pulseValue = "0.5";
        m.acquisitionEnabled = false;
    }
    // The expected grid rows, one per change in cambiaLogger. Example: intervalMinutes 30 in the
    // file against 45 in the logger shows as "030" against "045". The sensor row is named with
    // index 20, because the changed sensor is sensors[16 + 4].
    static QList<QStringList> differenzeAttese()
    {
        return {{"Nome_Centralina", "DIGA 04", "DIGA 05"},
                {"conversione_1", "030", "045"},
                {"Sensori_An.CA_20", "0.5", "0.7"},
                {"Allarmi_An.CA_3", "900.5", "950"},
                {"NUMERO_ALLARME_SMS_1", "", "3339999999"},
                {"GPRS_9", "dati", "web"},
                {"mmpioggia", "0.25", "0.5"},
                {"data_logging", "1", "0"}};
    }

    // Saves the logger's configuration, then lets `cambia` change the logger.
    bool salvaECambia(const std::function<void(LoggerModel&)>& cambia)
    {
        // A failed connection returns false with only a warning, so the caller's QVERIFY fails
        // instead of the test crashing on null members.
        QString errore;
        if (!b.apri(&errore)) {
            qWarning() << errore;
            return false;
        }
        // The fake dialog hands this path to the save command's file chooser. The file's existence
        // afterwards is the only proof the save went through.
        b.banco->dialogs().saveNext(b.file());
        b.form1->salvaConfigurazione->esegui();
        if (!QFile::exists(b.file()))
            return false;
        b.banco->sim().withModel(cambia);
        // Clearing drops the boxes recorded during the save, so later checks on boxes() see only
        // the compare or restore messages. It also queues the same file for the next open dialog.
        b.banco->dialogs().clear();
        b.banco->dialogs().openNext(b.file());
        return true;
    }

    // The rows of a grid: setting, file's value, logger's value; with the
    // state (and outcome) columns when asked.
    static QList<QStringList> righe(const TabellaConfronto* t, bool soloDiverse,
                                    QList<int> colonne = {TabellaConfronto::Impostazione,
                                                          TabellaConfronto::NelFile,
                                                          TabellaConfronto::NelDatalogger})
    {
        // A missing cell reads as an empty string, so a requested column need not be filled on
        // every row.
        QList<QStringList> trovate;
        for (int r = 0; r < t->rowCount(); ++r) {
            // With soloDiverse set, only rows whose state cell is exactly "DIVERSA" are kept.
            if (soloDiverse && t->item(r, TabellaConfronto::Stato)->text() != "DIVERSA")
                continue;
            QStringList riga;
            for (int c : colonne)
                riga << (t->item(r, c) ? t->item(r, c)->text() : QString());
            trovate << riga;
        }
        return trovate;
    }

    // The logger's write commands among its requests from `da` on.
    QList<QByteArray> scritture(qsizetype da)
    {
        // A request counts as a write when its first byte is a lowercase letter or '>'; any other
        // request is treated as a read and skipped. Starting at `da` leaves out the requests made
        // by the save and by opening windows.
        QList<QByteArray> trovate;
        const QList<QByteArray> tutte = b.richieste();
        for (qsizetype i = da; i < tutte.size(); ++i) {
            const char lettera = tutte[i].at(0);
            if ((lettera >= 'a' && lettera <= 'z') || lettera == '>')
                trovate << tutte[i];
        }
        return trovate;
    }

    // Runs the restore entry's action directly and returns its window, which may be null when the
    // action refused the file.
    FinestraRipristino* apriRipristino()
    {
        b.form1->ripristinaConfigurazione->esegui();
        return b.form1->ripristinaConfigurazione->finestraRipristino();
    }

private slots:
    // Runs after each test function, and after each data row, so no bench state leaks into the
    // next case.
    void cleanup() { b.chiudi(); }

    void compareShowsExactlyTheChangesAndWritesNothing()
    {
        QVERIFY(salvaECambia(cambiaLogger));
        // Counting after the save means that only requests made by the comparison itself are
        // checked for writes.
        const qsizetype prima = b.richieste().size();
        QAction* confronta = b.voce("CONFRONTA_CONFIGURAZIONE");
        QVERIFY(confronta);
        QCOMPARE(confronta->text(), QString("Confronta con il datalogger…"));
        confronta->trigger();

        const FinestraConfronto* finestra = b.form1->confrontaConfigurazione->finestraConfronto();
        QVERIFY(finestra);
        QVERIFY(finestra->isVisible());
        // Eight rows differ; the summary's total is the grid's full row count, so equal settings
        // are listed too.
        QCOMPARE(righe(finestra->tabella(), true), differenzeAttese());
        QCOMPARE(finestra->riepilogo()->text(), QString("Impostazioni diverse: 8 su %1 (in rosso).")
                                                    .arg(finestra->tabella()->rowCount()));
        // A differing row stands out; an equal one does not.
        const TabellaConfronto* t = finestra->tabella();
        // Row 0 is the identifier, which differs; row 1 is a setting left unchanged, which must
        // not be flagged.
        QCOMPARE(t->item(0, TabellaConfronto::NelFile)->background().color(),
                 TabellaConfronto::coloreDiversa());
        QCOMPARE(t->item(1, TabellaConfronto::Stato)->text(), QString("uguale"));
        QCOMPARE(scritture(prima), QList<QByteArray>());
        // The form's own controls must be enabled again once the comparison ends.
        QVERIFY(b.form1->ui.leggi_nome->isEnabled());
    }

    // The restore writes the differing groups only, through the windows' own
    // writes (their commands, their order), and reads each back.
    void restoreWritesExactlyTheDifferences()
    {
        QVERIFY(salvaECambia(cambiaLogger));
        const qsizetype prima = b.richieste().size();
        FinestraRipristino* finestra = apriRipristino();
        QVERIFY(finestra);
        // With soloDiverse false, the restore window's grid matches the eight differences exactly,
        // so it lists only differing settings. Opening it must send no write.
        QCOMPARE(righe(finestra->tabella(), false), differenzeAttese());
        QCOMPARE(scritture(prima), QList<QByteArray>());

        const qsizetype inizio = b.richieste().size();
        // Queues the answer to the restore's confirmation question; without it the click would not
        // get as far as writing.
        b.banco->dialogs().answerNext(Dialogs::Answer::Yes);
        finestra->pulsanteRipristina()->click();

        // The interval write "c002,030,015," carries the saved 2 h, 30 min and 15 s, each padded
        // to three digits.
        QList<QByteArray> attese = {"qDIGA 04,", "c002,030,015,"};
        // One changed sensor rewrites all five channels 16 to 20. Only channel 20 carries the
        // values from setUpLogger; the other channels are expected to hold "CH<n>" with the same
        // fixed figures.
        for (int p = 0; p < 5; ++p) // the whole of MUX1, as its button writes it
            attese << QByteArray("r ") + QByteArray::number(16 + p) + ',' +
                          (p == 4 ? "PIEZO 4,0.5,4.5,0,350.25,"
                                  : "CH" + QByteArray::number(16 + p) + ",0.000,2.500,0.0,100.0,");
        // One changed alarm rewrites all sixteen alarm entries. Only index 3 carries
        // "1,900.5,-12," from setUpLogger.
        for (int p = 0; p < 16; ++p) // the whole of MUX0
            attese << QByteArray("j ") + QByteArray::number(p) + ',' +
                          (p == 3 ? "1,900.5,-12," : "0,100.0,0.0,");
        attese << "i3331234567,,,,,,,,,,1, 1,"
               << "f0301234567, 0,"
               << "kibox.tim.it,,,ftp.example.org,21,logger,secret,/upload,60,dati,"
               << ">0.25,"
               << "o1,";
        QCOMPARE(scritture(inizio), attese);

        // Every written row is expected to end as "ripristinata", one for each of the eight
        // differences.
        const QStringList ok = {"ripristinata"};
        QList<QStringList> esiti;
        for (int r = 0; r < differenzeAttese().size(); ++r)
            esiti << ok;
        QCOMPARE(righe(finestra->tabella(), false, {TabellaConfronto::Esito}), esiti);
        QCOMPARE(b.banco->dialogs().boxes().constLast().text,
                 QString("Ripristino eseguito: il datalogger ha ora il valore del file in tutte "
                         "le 8 impostazioni scritte."));
        // The logger holds the saved configuration again.
        LoggerModel atteso;
        BancoConfigurazione::setUpLogger(atteso);
        // The check runs inside withModel, reading the simulated logger's state directly rather
        // than through the link.
        b.banco->sim().withModel([&atteso](LoggerModel& m) {
            QCOMPARE(m.identifier, atteso.identifier);
            QCOMPARE(m.intervalMinutes, atteso.intervalMinutes);
            QCOMPARE(m.sensors[20].zeroVolt, atteso.sensors[20].zeroVolt);
            QCOMPARE(m.alarms[3].upper, atteso.alarms[3].upper);
            QCOMPARE(m.smsNumbers[1], atteso.smsNumbers[1]);
            QCOMPARE(m.gprs[9], atteso.gprs[9]);
            QCOMPARE(m.pulseValue, atteso.pulseValue);
            // The saved value was true, so it is compared directly instead of through atteso.
            QCOMPARE(m.acquisitionEnabled, true);
        });
        QVERIFY(b.form1->ui.leggi_nome->isEnabled());
    }

    // The channel counts: unticked at first, with their warning; written
    // only when ticked and confirmed twice.
    void channelCountsWrittenOnlyWhenAskedTwice_data()
    {
        // spunta ticks the channel-count group, risposte are the queued dialog answers in order,
        // and scritti says whether the counts reach the logger.
        QTest::addColumn<bool>("spunta");
        QTest::addColumn<QList<Dialogs::Answer>>("risposte");
        QTest::addColumn<bool>("scritti");
        using A = Dialogs::Answer;
        // Left unticked, the single Yes answers only the restore's confirmation, so the counts
        // stay as they are.
        QTest::newRow("left unticked") << false << QList<A>{A::Yes} << false;
        QTest::newRow("ticked, second question refused")
            << true << QList<A>{A::Yes, A::No} << false;
        QTest::newRow("ticked, first question refused") << true << QList<A>{A::No} << false;
        QTest::newRow("ticked, asked twice") << true << QList<A>{A::Yes, A::Yes} << true;
    }

    void channelCountsWrittenOnlyWhenAskedTwice()
    {
        QFETCH(bool, spunta);
        QFETCH(QList<Dialogs::Answer>, risposte);
        QFETCH(bool, scritti);
        // Only the channel count of MUX1 changes, from 5 in the file to 3 in the logger, so this
        // group is the only difference.
        QVERIFY(salvaECambia([](LoggerModel& m) { m.muxChannels = {16, 3, 0, 0}; }));
        FinestraRipristino* finestra = apriRipristino();
        QVERIFY(finestra);
        // The group's checkbox and its warning are looked up by object name; they must start
        // unticked, with text mentioning the memory reset.
        QCheckBox* canali = finestra->findChild<QCheckBox*>("gruppo_5");
        QVERIFY(canali);
        QCOMPARE(canali->text(), QString("Numero dei canali (1 impostazione)"));
        QVERIFY(!canali->isChecked());
        const QLabel* avviso = finestra->findChild<QLabel*>("avviso_5");
        QVERIFY(avviso && avviso->text().contains("azzera la memoria"));

        canali->setChecked(spunta);
        for (Dialogs::Answer r : risposte)
            b.banco->dialogs().answerNext(r);
        const qsizetype inizio = b.richieste().size();
        finestra->pulsanteRipristina()->click();

        bool azzerata = false;
        for (const QByteArray& s : scritture(inizio))
            azzerata = azzerata || s.startsWith('b') || s.startsWith('h');
        QCOMPARE(azzerata, scritti);
        int contati = 0;
        b.banco->sim().withModel([&contati](LoggerModel& m) { contati = m.muxChannels[1]; });
        // After two Yes answers the logger holds the file's 5 again; in every other case it keeps
        // the 3 that salvaECambia set.
        QCOMPARE(contati, scritti ? 5 : 3);
        // Box 1 is the second question, asked only after the group was ticked and the first answer
        // was Yes.
        if (spunta && risposte.size() == 2)
            QVERIFY(b.banco->dialogs().boxes().at(1).text.startsWith(
                "Questa operazione necessita l'azzeramento della memoria."));
        if (scritti) {
            const QList<QByteArray> s = scritture(inizio);
            // The expected sequence is "b," first, then one "h" write per MUX, carrying the file's
            // counts 16, 5, 0 and 0.
            QCOMPARE(s.mid(0, 5),
                     QList<QByteArray>({"b,", "h 0, 16,", "h 1, 5,", "h 2, 0,", "h 3, 0,"}));
        }
    }

    // "Annulla" stops before the next group: what was written is reported,
    // the rest not written.
    void cancelledRestoreStopsBetweenGroups()
    {
        QVERIFY(salvaECambia(cambiaLogger));
        FinestraRipristino* finestra = apriRipristino();
        QVERIFY(finestra);
        QStringList passi;
        bool sbloccati = false;
        // The progress object is created only when the restore starts, so the step handler is
        // hooked on from the avanzamentoAperto signal. Both lambdas capture locals by reference,
        // which holds because the click runs the whole restore before returning.
        connect(b.form1->ripristinaConfigurazione, &OperazioneConfigurazione::avanzamentoAperto,
                this, [&](Avanzamento* avanzamento) {
                    connect(avanzamento, &Avanzamento::passoIniziato, avanzamento,
                            [&, avanzamento](int indice, const QString& cosa) {
                                passi << cosa;
                                // Records whether the form's controls were ever enabled while a
                                // step was starting; they must stay locked for the whole restore.
                                sbloccati = sbloccati || b.form1->ui.imposta_nome->isEnabled();
                                // Index 1 is the second group, the acquisition times. Cancelling
                                // as it starts lets only the identifier write through, so the
                                // interval command never appears.
                                if (indice == 1)
                                    avanzamento->annulla()->click();
                            });
                });
        const qsizetype inizio = b.richieste().size();
        b.banco->dialogs().answerNext(Dialogs::Answer::Yes);
        finestra->pulsanteRipristina()->click();

        // The first group is written; cancelling during the second step's start leaves the second
        // group unsent.
        QCOMPARE(scritture(inizio), QList<QByteArray>({"qDIGA 04,"}));
        QCOMPARE(passi, QStringList(
                            {"Scrittura: l'identificativo", "Scrittura: i tempi di acquisizione"}));
        QVERIFY(!sbloccati);
        // The controls must be enabled again after the cancelled restore.
        QVERIFY(b.form1->ui.imposta_nome->isEnabled());
        const QList<QStringList> esiti =
            righe(finestra->tabella(), false, {TabellaConfronto::Esito});
        QCOMPARE(esiti.at(0), QStringList{"ripristinata"});
        QCOMPARE(esiti.at(1), QStringList{"non scritta"});
        QVERIFY(b.banco->dialogs().boxes().constLast().text.endsWith(
            "Ripristino annullato: i gruppi non ancora scritti sono rimasti come erano."));
    }

    // A logger that falls silent mid-restore: the group under way is not
    // confirmed, the rest not written, and the report says so.
    void silentLoggerMidRestore()
    {
        QVERIFY(salvaECambia(cambiaLogger));
        FinestraRipristino* finestra = apriRipristino();
        QVERIFY(finestra);
        b.banco->clock().skipSilences(2.0);
        // The identifier's read-back answers; the interval's does not.
        b.banco->sim().setFaults({1, -1, -1});
        const qsizetype inizio = b.richieste().size();
        b.banco->dialogs().answerNext(Dialogs::Answer::Yes);
        finestra->pulsanteRipristina()->click();

        // Both writes are sent; only the second group's read-back fails, and the groups after it
        // are never written.
        QCOMPARE(scritture(inizio), QList<QByteArray>({"qDIGA 04,", "c002,030,015,"}));
        const QList<QStringList> esiti =
            righe(finestra->tabella(), false, {TabellaConfronto::Esito});
        QCOMPARE(esiti.mid(0, 3),
                 QList<QStringList>({{"ripristinata"},
                                     {"NON confermata: il datalogger non ha risposto"},
                                     {"non scritta"}}));
        QVERIFY2(b.banco->dialogs().boxes().constLast().text.endsWith(
                     "Il datalogger non ha risposto rileggendo i tempi di acquisizione: i gruppi "
                     "seguenti non sono stati scritti."),
                 qPrintable(b.banco->dialogs().boxes().constLast().text));
        // No exchange may be left in progress on the link after the failure, and the form must be
        // usable again.
        QVERIFY(!b.banco->link().guardia().inCorso());
        QVERIFY(b.form1->ui.leggi_nome->isEnabled());
    }

    // A file that fails to be read sends nothing at all to the logger.
    void malformedFileRefusedBeforeAnythingIsSent_data()
    {
        QTest::addColumn<QString>("voce");
        QTest::addColumn<QByteArray>("da");
        QTest::addColumn<QByteArray>("a");
        QTest::addColumn<QString>("errore");
        // Every broken file is tried through both menu entries, each paired with the exact error
        // text expected.
        for (const char* voce : {"CONFRONTA_CONFIGURAZIONE", "RIPRISTINA_CONFIGURAZIONE"}) {
            QTest::addRow("%s, comma", voce)
                << voce << QByteArray("conversione_1=030") << QByteArray("conversione_1=3,0")
                << "conversione_1: il decimale va scritto con il punto, non con la virgola "
                   "(\"3,0\")";
            // Replacing "[fine]" with nothing removes the end marker, so the file looks cut short.
            QTest::addRow("%s, cut short", voce)
                << voce << QByteArray("[fine]") << QByteArray()
                << "Il file è incompleto: manca la riga finale [fine].";
            // A channel count of 17 lies outside the 0 to 16 range.
            QTest::addRow("%s, 17 channels", voce)
                << voce << QByteArray("MUX_1=5") << QByteArray("MUX_1=17")
                << "MUX_1: i canali vanno da 0 a 16 (\"17\")";
        }
    }

    void malformedFileRefusedBeforeAnythingIsSent()
    {
        QFETCH(QString, voce);
        QFETCH(QByteArray, da);
        QFETCH(QByteArray, a);
        QFETCH(QString, errore);
        QVERIFY(salvaECambia(cambiaLogger));
        QFile f(b.file());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray testo = f.readAll();
        f.close();
        // The replaced text must exist in the saved file; otherwise the case would silently test
        // an intact file.
        QVERIFY(testo.contains(da));
        testo.replace(da, a);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(testo);
        f.close();

        const qsizetype prima = b.richieste().size();
        b.voce(voce.toLatin1().constData())->trigger();
        // The check covers all requests, not only writes: a refused file must not even be read
        // against the logger.
        QCOMPARE(b.richieste().size(), prima);
        const auto& boxes = b.banco->dialogs().boxes();
        // Exactly one box is allowed, the refusal message, since salvaECambia cleared the earlier
        // ones.
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.constFirst().text.contains("non è stato accettato: nulla è stato inviato"),
                 qPrintable(boxes.constFirst().text));
        QVERIFY2(boxes.constFirst().text.contains(errore), qPrintable(boxes.constFirst().text));
        // Neither window may have been created for a refused file.
        QVERIFY(!b.form1->confrontaConfigurazione->finestraConfronto());
        QVERIFY(!b.form1->ripristinaConfigurazione->finestraRipristino());
    }
};

// QTEST_MAIN builds a full application, which the widgets and the simulator link need.
QTEST_MAIN(TestConfrontoRipristinoE2E)
#include "test_confrontoripristino_e2e.moc"
