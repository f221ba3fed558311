#include "BancoRemoto.h"
#include "ScaricoRemoto.h"
#include "ServerFtp.h"
#include "SimulatorLink.h"
#include "remote/ModemTCP.h"
#include "remote/ServizioFtpCurl.h"

#include <QTcpServer>
#include <QtTest>

#include <memory>

// The internet window's fetch of the address file from a real FTP server
// (pyftpdlib on 127.0.0.1) with libcurl: a password holding "@", ":" and
// "/", the address read and connected to, an FTP failure shown, a hostile
// or oversized address file refused with nothing connected, "Stop" during
// a fetch, a site that never answers. Then the whole path: the logger
// simulator on TCP behind its telnet front end, reached at the address the
// FTP site gives, filling the main window and downloading over TCP; an
// address where nothing listens ends the watch with the reason.
class TestModemTCPE2E : public QObject
{
    Q_OBJECT

    static constexpr const char* Utente = "tecnico";
    static constexpr const char* Password = "p@ss:w/rd";

    std::unique_ptr<ServerFtp> server;
    std::unique_ptr<BancoRemoto> banco;
    std::unique_ptr<ServizioFtpCurl> ftp;
    std::unique_ptr<ModemTCP> finestra;

    // Entry 4 selected: folder "dati/diga4" on `sito`, the test's user,
    // this password.
    static void compila(ModemTCP& m, const QString& sito, const QString& password = Password)
    {
        const auto& voce = m.ui.Elenco->caselle[4];
        voce[ModemTCP::Directory]->setText("dati/diga4");
        voce[ModemTCP::SitoFtp]->setText(sito);
        voce[ModemTCP::NomeUtente]->setText(Utente);
        voce[ModemTCP::Password]->setText(password);
        m.ui.Elenco->seleziona(4);
    }

    // The window on the fake link in TCP mode, entry 4 on `sito` (the
    // server's by default) with this password.
    ModemTCP& apri(const QString& sito = QString(), const QString& password = Password)
    {
        banco = std::make_unique<BancoRemoto>();
        banco->link.ModoTCP = true;
        ftp = std::make_unique<ServizioFtpCurl>();
        finestra = std::make_unique<ModemTCP>(banco->link, banco->dialogs, banco->form1,
                                              banco->dialogo, *ftp, banco->cartella.path());
        compila(*finestra, sito.isEmpty() ? server->sito() : sito, password);
        return *finestra;
    }

    // The window on the simulator's link, the logger's TCP port at `porta`
    // (the simulator's network front end when 0), the main window real.
    struct Rete
    {
        SimulatorLink logger;
        std::unique_ptr<FunzioniAvanzate> funzioni;
        std::unique_ptr<Form1> form1;
        QWidget dialogo;
        ServizioFtpCurl servizio;
        std::unique_ptr<ModemTCP> m;

        explicit Rete(const LoggerSimulator::Options& opzioni) : logger(opzioni) {}

        bool avvia(const QString& sito, quint16 porta, QString* errore)
        {
            if (!logger.start(errore))
                return false;
            Modulo1& link = logger.link();
            link.ModoTCP = true;
            link.PortaAperta = true;
            link.PortaTcp = porta ? porta : logger.sim().tcpPort();
            funzioni = std::make_unique<FunzioniAvanzate>(logger.folder());
            form1 = std::make_unique<Form1>(link, logger.dialogs(), *funzioni, logger.folder());
            m = std::make_unique<ModemTCP>(link, logger.dialogs(), *form1, dialogo, servizio,
                                           logger.folder());
            m->impostaOggi([] { return QDate(2026, 12, 13); });
            compila(*m, sito);
            link.traffico().aggiungiOsservatore();
            return true;
        }

        // The 2-second watch as its timer runs it, looking each time the TCP
        // client has news (and letting the rest in), at most 10 s; how many
        // chunks the traffic record held before the last tick.
        std::size_t sorveglia()
        {
            TcpClient& tcp = logger.link().clientTcp();
            Clock& orologio = logger.clock();
            const double limite = orologio.now() + 10;
            std::size_t primaDelTick = 0;
            while (m->Timer1.isActive() && orologio.now() < limite) {
                orologio.waitForInput(limite, tcp, 0);
                orologio.waitForInput(orologio.now() + 0.05, tcp, tcp.bytesPending());
                primaDelTick = logger.link().traffico().voci().size();
                m->Timer1_Timer();
            }
            return primaDelTick;
        }
    };

    QString riquadro() const
    {
        const QList<ScriptedDialogs::Box> boxes = banco->dialogs.boxes();
        return boxes.isEmpty() ? QString() : boxes.constLast().text;
    }

private slots:
    void init()
    {
        server = std::make_unique<ServerFtp>();
        QString errore;
        QVERIFY2(server->avvia(Utente, Password, &errore), qPrintable(errore));
        QVERIFY(server->scrivi("dati/diga4/IPaddress.ip", "127.0.0.1 OK\r\n"));
    }

    void cleanup()
    {
        finestra.reset();
        ftp.reset();
        banco.reset();
        server.reset();
    }

    void fetchesTheAddressAndConnects()
    {
        ModemTCP& m = apri();
        m.Connetti();
        QVERIFY2(banco->dialogs.boxes().isEmpty(), qPrintable(riquadro()));
        QCOMPARE(m.IndirizzoIP, QString("127.0.0.1"));
        QCOMPARE(banco->tcp.connectedHost(), QString("127.0.0.1"));
        QVERIFY(m.Timer1.isActive());
        QCOMPARE(m.ui.Text1->toPlainText(), QString("Connessione a 127.0.0.1"));
        QVERIFY(!QFile::exists(banco->percorso("IPaddress.ip")));
    }

    void ftpFailureIsShown_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("cartella");
        QTest::newRow("wrong password") << "p@ss:w/rX"
                                        << "dati/diga4";
        QTest::newRow("missing file") << Password << "dati";
        QTest::newRow("missing folder") << Password << "dati/diga5";
    }

    void ftpFailureIsShown()
    {
        QFETCH(QString, password);
        QFETCH(QString, cartella);
        ModemTCP& m = apri(QString(), password);
        m.ui.Elenco->caselle[4][ModemTCP::Directory]->setText(cartella);
        m.Connetti();
        QCOMPARE(banco->dialogs.boxes().size(), 1);
        QCOMPARE(banco->dialogs.boxes()[0].title, ScriptedDialogs::programTitle());
        const QString testo = riquadro();
        QVERIFY2(testo.startsWith("Impossibile leggere l'indirizzo del datalogger (IPaddress.ip) "
                                  "dal sito FTP " +
                                  server->sito()),
                 qPrintable(testo));
        QVERIFY(!testo.contains(password));
        QVERIFY(!testo.contains(Password));
        QCOMPARE(banco->tcp.connectedHost(), QString());
        QVERIFY(!m.Timer1.isActive());
    }

    void refusedAddressFileConnectsNothing_data()
    {
        QTest::addColumn<QByteArray>("contenuto");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("hostile") << QByteArray("127.0.0.1;telnet evil.example OK\r\n") << "valido";
        QTest::newRow("one megabyte") << QByteArray(1 << 20, '7') << "512 byte";
    }

    void refusedAddressFileConnectsNothing()
    {
        QFETCH(QByteArray, contenuto);
        QFETCH(QString, motivo);
        QVERIFY(server->scrivi("dati/diga4/IPaddress.ip", contenuto));
        ModemTCP& m = apri();
        m.Connetti();
        QVERIFY2(riquadro().contains(motivo), qPrintable(riquadro()));
        QCOMPARE(banco->tcp.connectedHost(), QString());
        QVERIFY(!m.Timer1.isActive());
        QCOMPARE(m.IndirizzoIP, QString());
    }

    void stopCancelsAFetchThatHangs()
    {
        // A site that takes the connection and never says a word.
        QTcpServer muto;
        QVERIFY(muto.listen(QHostAddress::LocalHost));
        ModemTCP& m = apri(QStringLiteral("127.0.0.1:%1").arg(muto.serverPort()));
        connect(&muto, &QTcpServer::newConnection, &m, [&m] { m.Interrompi(); });
        m.Connetti();
        QVERIFY2(m.ui.Text1->toPlainText().contains("interrotta"),
                 qPrintable(m.ui.Text1->toPlainText()));
        QVERIFY(banco->dialogs.boxes().isEmpty());
        QCOMPARE(banco->tcp.connectedHost(), QString());
        QVERIFY(!ftp->inCorso());
    }

    void reachesTheLoggerOverTcpAndDownloadsAsOverTheCable()
    {
        LoggerSimulator::Options opzioni;
        opzioni.records = 6;
        opzioni.channels = 5;
        auto impostaLogger = [](LoggerModel& logger) {
            logger.identifier = "DIGA4";
            logger.acquisitionEnabled = true;
        };
        LoggerSimulator::Options viaRete = opzioni; // the cable twin has no network
        // The logger's network module announces it and asks the terminal type.
        viaRete.announceOnOpen = true;
        viaRete.telnet.enabled = true;
        viaRete.telnet.askTerminalType = true;
        Rete rete(viaRete);
        QString errore;
        QVERIFY2(rete.avvia(server->sito(), 0, &errore), qPrintable(errore));
        rete.logger.sim().withModel(impostaLogger);
        ModemTCP& m = *rete.m;
        Form1& form1 = *rete.form1;
        Modulo1& link = rete.logger.link();

        m.Connetti();
        QVERIFY(m.Timer1.isActive());
        const std::size_t primaDelTick = rete.sorveglia();
        QVERIFY2(form1.isVisible(), qPrintable(m.ui.Text1->toPlainText()));
        QVERIFY(m.isHidden());

        // What the tick that saw the logger's words sent: the connection
        // start's requests, each in one send.
        QList<QByteArray> richieste;
        const std::deque<RegistroTraffico::Voce>& voci = link.traffico().voci();
        for (std::size_t i = primaDelTick; i < voci.size(); ++i)
            if (voci[i].direzione == RegistroTraffico::Direzione::Inviati)
                richieste << voci[i].dati;
        QCOMPARE(richieste, (QList<QByteArray>{"Q", "D,", "O"}));
        QCOMPARE(form1.ui.Nome_Centralina->text(), QString("DIGA4"));
        QVERIFY(form1.ui.data_logging->isChecked());
        QCOMPARE(form1.ui.Nome_File_Dati->text(), QString("DIGA4_13_12_26_VW.txt"));
        QCOMPARE(rete.logger.dialogs().boxes().size(), 1);
        QCOMPARE(rete.logger.dialogs().boxes()[0].title, QString("ATTENZIONE"));

        // The user reads the channel counts, then downloads over TCP.
        form1.ui.leggicanali->click();
        const QDateTime adesso(QDate(2026, 12, 13), QTime(9, 0, 0));
        const QByteArray scaricato =
            ScaricoRemoto::scarica(form1, QDir(rete.logger.folder()).filePath("rete"), adesso);
        QCOMPARE(rete.logger.dialogs().boxes().size(), 1);
        QVERIFY(scaricato.count("\r\n") > opzioni.records);
        const QByteArray viaCavo =
            ScaricoRemoto::viaCavo(opzioni, impostaLogger, form1.ui, adesso, &errore);
        QVERIFY2(errore.isEmpty(), qPrintable(errore));
        QCOMPARE(scaricato, viaCavo);
    }

    void refusedConnectionEndsTheWatch()
    {
        // Nothing listens where the address file sends the window.
        quint16 chiusa = 0;
        {
            QTcpServer libera;
            QVERIFY(libera.listen(QHostAddress::LocalHost));
            chiusa = libera.serverPort();
        }
        Rete rete{LoggerSimulator::Options()};
        QString errore;
        QVERIFY2(rete.avvia(server->sito(), chiusa, &errore), qPrintable(errore));
        ModemTCP& m = *rete.m;
        m.Connetti();
        rete.sorveglia();
        QVERIFY(!m.Timer1.isActive());
        QVERIFY2(m.ui.Text1->toPlainText().contains("Connessione non riuscita"),
                 qPrintable(m.ui.Text1->toPlainText()));
        QVERIFY(!rete.form1->isVisible());
        QVERIFY(m.ui.Connetti->isEnabled());
    }

    void timeOutEndsAFetchThatHangs()
    {
        QTcpServer muto;
        QVERIFY(muto.listen(QHostAddress::LocalHost));
        ServizioFtpCurl servizio;
        ServizioFtp::Esito esito;
        bool finito = false;
        connect(&servizio, &ServizioFtp::terminato, this, [&](const ServizioFtp::Esito& e) {
            esito = e;
            finito = true;
        });
        ServizioFtp::Richiesta r;
        r.sito = QStringLiteral("127.0.0.1:%1").arg(muto.serverPort());
        r.percorso = "IPaddress.ip";
        r.utente = Utente;
        r.password = Password;
        r.limite = 512;
        r.tempoMassimo = 1;
        servizio.avvia(r);
        QTRY_VERIFY_WITH_TIMEOUT(finito, 20000);
        QVERIFY(!esito.riuscito);
        QCOMPARE(esito.errore, QString("il sito non ha risposto in 1 secondi"));
    }
};

QTEST_MAIN(TestModemTCPE2E)
#include "test_modemtcp_e2e.moc"
