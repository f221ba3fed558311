/*
 * Drives the configuration save end to end on a BancoConfigurazione bench. Each test calls apri,
 * which opens the bench and queues the bench's file path as the answer to the next save dialog,
 * then runs the save and checks the file, the message boxes and the device controls. cleanup
 * closes the bench after every test, so each test starts from its own apri. The cases are a full
 * save, a logger that stops replying after a chosen number of replies, "Annulla" pressed in the
 * progress window, and a cancelled file dialog.
 */
#include "BancoConfigurazione.h"
#include "snapshot/Avanzamento.h"
#include "snapshot/FotoConfigurazione.h"
#include "snapshot/SalvaConfigurazione.h"

#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

// "Salva configurazione…" against the logger simulator: the file holds what
// the logger holds, or is not written.
class TestSalvaConfigurazioneE2E : public QObject
{
    Q_OBJECT

    BancoConfigurazione b;
    // Not owned here: apri points these at the bench's own objects, so they are only usable after
    // a successful apri.
    Form1* form1 = nullptr;
    SimulatorLink* banco = nullptr;

    QString file() const { return b.file(); }

    void apri()
    {
        QString error;
        // A failed QVERIFY2 returns only from apri, not from the test, so every caller checks
        // QTest::currentTestFailed() straight after.
        QVERIFY2(b.apri(&error), qPrintable(error));
        form1 = b.form1.get();
        banco = b.banco.get();
        // Answers the save dialog ahead of time, so the save writes to the bench's file without a
        // user.
        banco->dialogs().saveNext(file());
    }

private slots:
    void cleanup() { b.chiudi(); }

    void savesWhatTheLoggerHolds()
    {
        apri();
        if (QTest::currentTestFailed())
            return;
        // The menu entry is looked up by its key, and its shown label is checked separately.
        QAction* salva = b.voce("SALVA_CONFIGURAZIONE");
        QVERIFY(salva);
        QCOMPARE(salva->text(), QString("Salva configurazione…"));
        salva->trigger();

        const auto& boxes = banco->dialogs().boxes();
        QVERIFY(!boxes.isEmpty());
        // The last box must name the written path. There must be exactly one save dialog, and the
        // link's guard must no longer be in progress once the save ends.
        QCOMPARE(boxes.constLast().text, "Configurazione salvata in\n" + file());
        QCOMPARE(banco->dialogs().saveRequests().size(), 1);
        QVERIFY(!banco->link().guardia().inCorso());

        QFile f(file());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString testo = QString::fromLatin1(f.readAll());
        // The file separates lines with CRLF, so each list element is a whole "key=value" line and
        // contains() matches complete lines, not substrings.
        const QStringList righe = testo.split("\r\n");
        for (const char* attesa :
             {"Nome_Centralina=DIGA 04", "MUX_0=16", "MUX_1=5", "MUX_2=0", "GPRS_0=ibox.tim.it",
              "GPRS_9=dati", "NUMERO_ALLARME_SMS_0=3331234567",
              "NUMERO_ALLARME_TELEFONO=0301234567", "Abilita_SMS=1", "data_logging=1",
              "PLUVIOMETRO=0", "Sensori_An.NomeCanali_20=PIEZO 4", "Sensori_An.CD_20=350.25",
              "Allarmi_An.AllarmeAttivo_3=1", "Allarmi_An.CA_3=900.5", "Allarmi_An.CB_3=-12",
              "Allarmi_An.SMS_PERSONALIZZATO_0=ALLARME DIGA", "mmpioggia=0.25"})
            QVERIFY2(righe.contains(QString(attesa)), attesa);
        // Every channel in use, and none beyond.
        QVERIFY(righe.contains("Sensori_An.NomeCanali_15=CH15"));
        // MUX_0=16 plus MUX_1=5 gives 21 channels, indices 0 to 20. So channel 20 must be present
        // even with a zero threshold, and no key may end in _21.
        QVERIFY(righe.contains("Allarmi_An.CB_20=0.0"));
        QVERIFY(!testo.contains("_21="));

        FotoConfigurazione letta;
        // Reads the saved text back with the link's logger model. It must parse without errors and
        // give the same channel counts and the same values the main window shows.
        const auto esito =
            FotoConfigurazione::leggi(testo, banco->link().ModelloDatalogger, &letta);
        QCOMPARE(esito.errori, QStringList());
        QCOMPARE(letta.canali(), (FotoConfigurazione::Canali{16, 5, 0, 0}));
        QCOMPARE(letta.valore("data_allarme_2"), form1->ui.data_allarme_2->text());
        QCOMPARE(letta.valore("conversione_1"), form1->ui.conversione_1->text());
    }

    // The number of replies the logger gives before it falls silent (a whole
    // save takes 220), and the read left without its reply.
    void silentLoggerGivesMessageAndNoFile_data()
    {
        QTest::addColumn<int>("silentAfter");
        QTest::addColumn<QString>("lettura");
        QTest::newRow("at the first read") << 0 << "l'identificativo";
        QTest::newRow("mid-way") << 12 << "i tempi di acquisizione";
        QTest::newRow("in a channel's properties") << 50 << "le proprietà dei sensori del MUX0";
        QTest::newRow("at the last switch") << 219 << "l'ingresso ad eventi e l'acquisizione";
    }

    void silentLoggerGivesMessageAndNoFile()
    {
        QFETCH(int, silentAfter);
        QFETCH(QString, lettura);
        apri();
        if (QTest::currentTestFailed())
            return;
        banco->clock().skipSilences(2.0);
        // Only the first fault entry is set, to silentAfter; the other two are -1.
        banco->sim().setFaults({silentAfter, -1, -1});
        form1->salvaConfigurazione->esegui();

        QVERIFY(!QFile::exists(file()));
        // Any box may carry the message, not only the last one.
        bool detto = false;
        for (const auto& box : banco->dialogs().boxes())
            detto = detto || (box.title == SalvaConfigurazione::titolo() &&
                              box.text == "Configurazione non salvata: il datalogger non ha "
                                          "risposto leggendo " +
                                              lettura + ". Nessun file è stato scritto.");
        QVERIFY(detto);
        QVERIFY(!banco->link().guardia().inCorso());
        // leggi_nome enabled again shows the device controls were unlocked after the failure.
        QVERIFY(form1->ui.leggi_nome->isEnabled());
    }

    // The progress names each setting as its turn comes, the device controls
    // stay locked throughout, and "Annulla" stops before the next setting.
    void progressLocksAndCancels()
    {
        apri();
        if (QTest::currentTestFailed())
            return;
        QStringList passi;
        bool sbloccati = false;
        // The progress window is created during each run, so the step handler is attached when
        // avanzamentoAperto announces it.
        connect(form1->salvaConfigurazione, &OperazioneConfigurazione::avanzamentoAperto, this,
                [&](Avanzamento* avanzamento) {
                    connect(avanzamento, &Avanzamento::passoIniziato, this,
                            [&, avanzamento](int indice, const QString& cosa) {
                                passi << cosa;
                                // Any step seen with the controls enabled makes sbloccati true for
                                // good.
                                sbloccati = sbloccati || form1->ui.leggi_nome->isEnabled();
                                // When a step starts, the bar already stands at that step's index.
                                QCOMPARE(avanzamento->barra()->value(), indice);
                                // Clicking at index 3, the fourth step, stops the run there, so
                                // exactly four step names are recorded.
                                if (indice == 3)
                                    avanzamento->annulla()->click();
                            });
                });
        form1->salvaConfigurazione->esegui();

        QCOMPARE(passi,
                 QStringList({"Lettura: l'identificativo", "Lettura: la data attuale",
                              "Lettura: la data start", "Lettura: i tempi di acquisizione"}));
        QVERIFY(!sbloccati);
        QVERIFY(!QFile::exists(file()));
        QCOMPARE(banco->dialogs().boxes().constLast().text,
                 QString("Configurazione non salvata: lettura annullata. Nessun file è stato "
                         "scritto."));
        QVERIFY(form1->ui.leggi_nome->isEnabled());
        // What came before was read, nothing from the cancelled step on.
        QCOMPARE(form1->ui.data_allarme_2->text(), QString("2027"));
        QCOMPARE(form1->ui.conversione_1->text(), QString(""));
    }

    void cancelledSaveDialogReadsNothing()
    {
        apri();
        if (QTest::currentTestFailed())
            return;
        // Old boxes are cleared and an empty path is queued, as if the user cancelled the save
        // dialog. Then no read may change the window, no box may appear and no file may be
        // written.
        banco->dialogs().clear();
        banco->dialogs().saveNext(QString());
        const QString prima = form1->ui.Nome_Centralina->text();
        form1->salvaConfigurazione->esegui();
        QCOMPARE(form1->ui.Nome_Centralina->text(), prima);
        QVERIFY(banco->dialogs().boxes().isEmpty());
        QVERIFY(!QFile::exists(file()));
    }
};

QTEST_MAIN(TestSalvaConfigurazioneE2E)
#include "test_salvaconfigurazione_e2e.moc"
