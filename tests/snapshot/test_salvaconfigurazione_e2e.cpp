#include "SimulatorLink.h"
#include "common/FunzioniAvanzate.h"
#include "snapshot/FotoConfigurazione.h"
#include "snapshot/SalvaConfigurazione.h"
#include "startup/Form1.h"

#include <QFile>
#include <QMenu>
#include <QtTest>

#include <memory>

// "Salva configurazione…" over a real serial port (a pseudo-terminal) to the
// logger simulator: the file holds what the logger holds, or is not written.
class TestSalvaConfigurazioneE2E : public QObject
{
    Q_OBJECT

    static void setUpLogger(LoggerModel& m)
    {
        m.identifier = "DIGA 04";
        m.setClock({9, 12, 2026, 14, 35, 0});
        m.startDate = {1, 1, 2027, 8, 5, 0};
        m.intervalHours = 2;
        m.intervalMinutes = 30;
        m.intervalSecs = 15;
        m.muxChannels = {16, 5, 0, 0};
        m.acquisitionEnabled = true;
        m.eventCounterEnabled = false;
        m.smsNumbers[0] = "3331234567";
        m.smsCount = "1";
        m.smsSwitch = "1";
        m.phoneNumber = "0301234567";
        m.gprs[0] = "ibox.tim.it";
        m.gprs[9] = "dati";
    }

    std::unique_ptr<SimulatorLink> banco;
    std::unique_ptr<FunzioniAvanzate> funzioni;
    std::unique_ptr<Form1> form1;

    QString file() const { return banco->folder() + "/DIGA.vkc"; }

    void apri()
    {
        banco = std::make_unique<SimulatorLink>();
        QString error;
        QVERIFY2(banco->connect(&error), qPrintable(error));
        banco->sim().withModel(setUpLogger);
        funzioni = std::make_unique<FunzioniAvanzate>(banco->folder());
        form1 =
            std::make_unique<Form1>(banco->link(), banco->dialogs(), *funzioni, banco->folder());
        banco->dialogs().saveNext(file());
    }

    // The menu entry as the user finds it.
    QAction* voceSalva() const
    {
        const auto* menu = form1->findChild<QMenu*>("CONFIGURAZIONE");
        return menu ? menu->findChild<QAction*>("SALVA_CONFIGURAZIONE") : nullptr;
    }

private slots:
    void cleanup()
    {
        form1.reset();
        funzioni.reset();
        banco.reset();
    }

    void savesWhatTheLoggerHolds()
    {
        apri();
        if (QTest::currentTestFailed())
            return;
        QAction* salva = voceSalva();
        QVERIFY(salva);
        QCOMPARE(salva->text(), QString("Salva configurazione…"));
        salva->trigger();

        const auto& boxes = banco->dialogs().boxes();
        QVERIFY(!boxes.isEmpty());
        QCOMPARE(boxes.constLast().text, "Configurazione salvata in\n" + file());
        QCOMPARE(banco->dialogs().saveRequests().size(), 1);
        QVERIFY(!banco->link().guardia().inCorso());

        QFile f(file());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString testo = QString::fromLatin1(f.readAll());
        const QStringList righe = testo.split("\r\n");
        for (const char* attesa :
             {"Nome_Centralina=DIGA 04", "MUX_0=16", "MUX_1=5", "MUX_2=0", "GPRS_0=ibox.tim.it",
              "GPRS_9=dati", "NUMERO_ALLARME_SMS_0=3331234567",
              "NUMERO_ALLARME_TELEFONO=0301234567", "Abilita_SMS=1", "data_logging=1",
              "PLUVIOMETRO=0"})
            QVERIFY2(righe.contains(QString(attesa)), attesa);

        FotoConfigurazione letta;
        const auto esito =
            FotoConfigurazione::leggi(testo, banco->link().ModelloDatalogger, &letta);
        QCOMPARE(esito.errori, QStringList());
        QCOMPARE(letta.valori,
                 FotoConfigurazione::daFinestra(form1->ui, banco->link().ModelloDatalogger).valori);
        QCOMPARE(letta.valore("data_allarme_2"), form1->ui.data_allarme_2->text());
        QCOMPARE(letta.valore("conversione_1"), form1->ui.conversione_1->text());
    }

    // The number of replies the logger gives before it falls silent (a whole
    // save takes 46), and the read left without its reply.
    void silentLoggerGivesMessageAndNoFile_data()
    {
        QTest::addColumn<int>("silentAfter");
        QTest::addColumn<QString>("lettura");
        QTest::newRow("at the first read") << 0 << "l'identificativo";
        QTest::newRow("mid-way") << 12 << "i tempi di acquisizione";
        QTest::newRow("at the last switch") << 45 << "l'ingresso ad eventi e l'acquisizione";
    }

    void silentLoggerGivesMessageAndNoFile()
    {
        QFETCH(int, silentAfter);
        QFETCH(QString, lettura);
        apri();
        if (QTest::currentTestFailed())
            return;
        banco->clock().skipSilences(2.0);
        banco->sim().setFaults({silentAfter, -1, -1});
        form1->salvaConfigurazione->esegui();

        QVERIFY(!QFile::exists(file()));
        bool detto = false;
        for (const auto& box : banco->dialogs().boxes())
            detto = detto || (box.title == SalvaConfigurazione::titolo() &&
                              box.text == "Configurazione non salvata: il datalogger non ha "
                                          "risposto leggendo " +
                                              lettura + ". Nessun file è stato scritto.");
        QVERIFY(detto);
        QVERIFY(!banco->link().guardia().inCorso());
        QVERIFY(form1->ui.leggi_nome->isEnabled());
    }

    void cancelledSaveDialogReadsNothing()
    {
        apri();
        if (QTest::currentTestFailed())
            return;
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
