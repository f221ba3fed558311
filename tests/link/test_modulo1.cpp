/*
 * Tests Modulo1, the link layer, against a fake serial port, a fake TCP client, a virtual clock
 * and scripted dialogs, so waits, pauses and time-outs take no real time and every write is
 * recorded with its virtual time. init rebuilds all five objects before every test, so no buffer,
 * error or pending input carries from one case to the next. Most cases call openLink to stand for
 * a completed probe; others drive the probe Cerca_Datalogger itself, switch to TCP through
 * ModoTCP, or wrap calls in GuardiaOperazioni operations to see when a lost link is shown as a
 * dialog.
 */
#include "FakeSerialPort.h"
#include "FakeTcpClient.h"
#include "ScriptedDialogs.h"
#include "VirtualClock.h"
#include "link/Modulo1.h"

#include <QtTest>

#include <memory>

// The link's primitives on the virtual clock and the fake port: exact bytes,
// pacing, time-outs and state.
class TestModulo1 : public QObject
{
    Q_OBJECT

    std::unique_ptr<VirtualClock> clock;
    std::unique_ptr<FakeSerialPort> port;
    std::unique_ptr<FakeTcpClient> tcp;
    std::unique_ptr<ScriptedDialogs> dialogs;
    // Modulo1 is built over the other four objects by reference, so the fakes stay reachable here
    // to feed input, inject errors and inspect writes, pauses and dialogs.
    std::unique_ptr<Modulo1> link;

    // A link whose port was opened by a probe, as after "Connessione".
    void openLink()
    {
        // Setting PortaAperta makes the primitives keep the port open across calls; without it
        // each primitive opens and closes the port itself, as
        // withoutProbeEachPrimitiveOpensAndClosesThePort shows.
        link->PortaAperta = true;
        QVERIFY(port->open());
    }

private slots:
    void init()
    {
        clock = std::make_unique<VirtualClock>();
        port = std::make_unique<FakeSerialPort>(*clock);
        tcp = std::make_unique<FakeTcpClient>(*clock);
        dialogs = std::make_unique<ScriptedDialogs>();
        link = std::make_unique<Modulo1>(*port, *tcp, *clock, *dialogs);
    }

    void sendWritesCommandThenPacedParameters_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("parameters");
        QTest::addColumn<QList<QByteArray>>("writes");
        using L = QList<QByteArray>;
        // The command text is one write and each parameter character its own write: " 0,16," after
        // "h" gives six single-character writes, seven in all.
        QTest::newRow("six parameter characters")
            << "h"
            << " 0,16," << L{"h", " ", "0", ",", "1", "6", ","};
        QTest::newRow("no parameter text") << "Q"
                                           << "" << L{"Q"};
        QTest::newRow("J alone: on-site test") << "J"
                                               << "" << L{"J"};
        QTest::newRow("J with a channel: alarm read") << "J"
                                                      << " 32," << L{"J", " ", "3", "2", ","};
        QTest::newRow("b alone") << "b"
                                 << "" << L{"b"};
        QTest::newRow("b with a comma") << "b"
                                        << "," << L{"b", ","};
        QTest::newRow("U alone") << "U"
                                 << "" << L{"U"};
        QTest::newRow("U with a comma") << "U"
                                        << "," << L{"U", ","};
        // Command text is written in one piece even when it is long and has a space; only the
        // parameter text is split.
        QTest::newRow("SMS line as command text") << "Allarme cantiere"
                                                  << "," << L{"Allarme cantiere", ","};
        // The character U+00F2 goes out as the single byte 0xF2, so parameters are encoded as
        // Latin-1, one byte per character.
        QTest::newRow("Latin-1 byte survives")
            << "q" << QString::fromLatin1("perr\xf2,") << L{"q", "p", "e", "r", "r", "\xf2", ","};
    }

    void sendWritesCommandThenPacedParameters()
    {
        QFETCH(QString, command);
        QFETCH(QString, parameters);
        QFETCH(QList<QByteArray>, writes);
        openLink();

        QVERIFY(link->Invia_Comando(command, parameters));

        const QList<FakeSerialPort::Write>& w = port->writes();
        QCOMPARE(w.size(), writes.size());
        for (int i = 0; i < w.size(); ++i)
            QCOMPARE(w[i].bytes, writes[i]);
        // The command text goes at once; each parameter character is followed
        // by a pause of just over 10 ms, so characters are more than 10 ms apart.
        if (w.size() > 1)
            QCOMPARE(w[1].time, w[0].time);
        for (int i = 2; i < w.size(); ++i)
            QVERIFY2(w[i].time - w[i - 1].time > 0.010, qPrintable(QString::number(i)));
        // The clock records the requested length of each pause: one 0.01 per parameter character,
        // six for " 0,16," and none for an empty parameter string.
        QCOMPARE(clock->pauses(), QList<double>(parameters.size(), 0.01));
    }

    void sendFlushesStaleInputAndBuffer()
    {
        openLink();
        port->feed("99,88,");
        // Reading "99" leaves "88," in the link's buffer; "stale" then waits in the port, and the
        // send must drop both so the next read sees only the new reply.
        QCOMPARE(link->Leggi_Risposta(), QString("99"));
        port->feed("stale");
        QVERIFY(link->Invia_Comando("Q", ""));
        QCOMPARE(link->BufferRicezione(), QString());
        QCOMPARE(port->bytesPending(), 0);
        port->feed("TL001,");
        QCOMPARE(link->Leggi_Risposta(), QString("TL001"));
    }

    void readReturnsFieldsInOrder_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("left");
        QTest::newRow("two fields") << QByteArray("12,34,") << QStringList{"12", "34"} << "";
        QTest::newRow("leading comma") << QByteArray(",7,") << QStringList{"", "7"} << "";
        // A field is returned only once its comma has arrived; "2" has none, so it stays in the
        // buffer unread and no second read is attempted.
        QTest::newRow("text after the last comma stays")
            << QByteArray("1,2") << QStringList{"1"} << "2";
        // Fields are split at commas only, with no trimming: leading, inner and trailing blanks
        // survive.
        QTest::newRow("blanks kept") << QByteArray(" 5, a b ,") << QStringList{" 5", " a b "} << "";
    }

    void readReturnsFieldsInOrder()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, fields);
        QFETCH(QString, left);
        openLink();
        QVERIFY(link->Invia_Comando("M", ","));
        // The reply arrives 0.2 s of virtual time after the send, so the first read must wait for
        // it rather than find it already there.
        port->feedIn(0.2, reply);
        for (const QString& f : fields) {
            QCOMPARE(link->Leggi_Risposta(), f);
            // After each read UltimaRisposta holds the same field and RispostaCompleta is true,
            // since every field here ended at a comma.
            QCOMPARE(link->UltimaRisposta, f);
            QVERIFY(link->RispostaCompleta);
        }
        QCOMPARE(link->BufferRicezione(), left);
        QVERIFY(!link->Interrotto());
    }

    void fieldsArrivingPiecemealAreJoined()
    {
        openLink();
        QVERIFY(link->Invia_Comando("W", ""));
        port->feedIn(0.1, "4.");
        port->feedIn(0.2, "98");
        port->feedIn(0.3, ",3.");
        port->feedIn(0.4, "30,");
        // "4." and "98" arrive separately but form one field because the comma comes only with the
        // third arrival; the rest of that arrival starts the next field.
        QCOMPARE(link->Leggi_Risposta(), QString("4.98"));
        QCOMPARE(link->Leggi_Risposta(), QString("3.30"));
        // Woken by each arrival, not spinning.
        QVERIFY(clock->waits() <= 6);
    }

    // With only "TL0" arriving and no comma, the read gives up at about 60 s, returns "%%" and
    // flags a time-out, not a line error; the partial text stays in the buffer until the next send
    // clears it.
    void silenceGivesPercentAfterSixtySecondsAndKeepsPartialText()
    {
        openLink();
        QVERIFY(link->Invia_Comando("Q", ""));
        const double start = clock->now();
        port->feedIn(1.0, "TL0");
        QCOMPARE(link->Leggi_Risposta(), QString("%%"));
        QVERIFY(clock->now() - start >= 59.5);
        QVERIFY(clock->now() - start < 61.0);
        QVERIFY(link->TimeoutAvvenuto());
        QVERIFY(link->Interrotto());
        QVERIFY(!link->ErroreLink());
        QCOMPARE(link->BufferRicezione(), QString("TL0"));

        // The next command empties it: its reply is read clean.
        QVERIFY(link->Invia_Comando("D", ","));
        QCOMPARE(link->BufferRicezione(), QString());
        QVERIFY(!link->Interrotto());
        port->feed("1,");
        QCOMPARE(link->Leggi_Risposta(), QString("1"));
    }

    void timeoutWinsOverCommaInSamePass()
    {
        openLink();
        QVERIFY(link->Invia_Comando("Q", ""));
        // The reply is scheduled to land exactly at the 60 s deadline; when the deadline and a
        // comma fall in the same pass the read still returns "%%", leaving the late reply
        // buffered.
        const double start = std::round(clock->now());
        clock->scheduleAt(start + 60.0, [this] { port->feed("late,"); });
        QCOMPARE(link->Leggi_Risposta(), QString("%%"));
        QCOMPARE(link->BufferRicezione(), QString("late,"));
    }

    // Three whole fields arrive at 0.5 s and the port fails at 1.0 s: the buffered fields still
    // come back in order, then the fourth read returns empty in under 2 s instead of waiting the
    // 60 s time-out, with the port's own error text recorded.
    void portErrorEndsReadAtOnceAndIsRecorded()
    {
        openLink();
        QVERIFY(link->Invia_Comando("A", ""));
        port->feedIn(0.5, "3,16,1,");
        clock->scheduleIn(1.0, [this] { port->injectError("Input/output error"); });
        QCOMPARE(link->Leggi_Risposta(), QString("3"));
        QCOMPARE(link->Leggi_Risposta(), QString("16"));
        QCOMPARE(link->Leggi_Risposta(), QString("1"));
        const double before = clock->now();
        QCOMPARE(link->Leggi_Risposta(), QString());
        QVERIFY(clock->now() - before < 2.0);
        QVERIFY(link->ErroreLink());
        QVERIFY(link->Interrotto());
        QCOMPARE(link->DescrizioneErrore(), QString("Input/output error"));

        // Later reads do not become instant empty "data" silently: each one
        // ends at once and the error stays recorded.
        const double again = clock->now();
        QCOMPARE(link->Leggi_Risposta(), QString());
        QVERIFY(clock->now() - again < 0.01);
        QVERIFY(link->ErroreLink());
        // A send on the dead port fails silently and says why.
        QVERIFY(!link->Invia_Comando("Q", ""));
        QVERIFY(link->ErroreLink());
        QVERIFY(dialogs->boxes().isEmpty());
    }

    // Operations nest: the lost link is met inside the inner one, yet the warning is shown only
    // when the outermost operation ends, once, with the port's error text appended as the detail.
    void operationEndTellsALostLinkOnce()
    {
        openLink();
        {
            const GuardiaOperazioni::Operazione esterna(link->guardia());
            {
                const GuardiaOperazioni::Operazione interna(link->guardia());
                QVERIFY(link->Invia_Comando("A", ""));
                port->injectError("Permission denied");
                QCOMPARE(link->Leggi_Risposta(), QString());
            }
            // The outermost operation tells it, once.
            QVERIFY(dialogs->boxes().isEmpty());
        }

        QCOMPARE(dialogs->boxes().size(), 1);
        const ScriptedDialogs::Box& box = dialogs->boxes().first();
        QCOMPARE(box.title, QString("Attenzione"));
        QCOMPARE(box.icon, Dialogs::Icon::Warning);
        QCOMPARE(box.text, QString("Collegamento con il datalogger perso (cavo scollegato, "
                                   "adattatore USB rimosso o datalogger spento).\n"
                                   "Controllare il collegamento e ripetere l'operazione.\n"
                                   "Dettaglio: Permission denied"));

        // The next operation that meets the dead line tells it again; one
        // that told it in its own message is not told twice.
        {
            const GuardiaOperazioni::Operazione operazione(link->guardia());
            // A new operation that meets the already dead line shows the warning again, raising
            // the count to two.
            QVERIFY(!link->Invia_Comando("Q", ""));
        }
        QCOMPARE(dialogs->boxes().size(), 2);
        {
            const GuardiaOperazioni::Operazione operazione(link->guardia());
            QVERIFY(!link->Invia_Comando("Q", ""));
            // LinkPersoSegnalato marks the loss as already told by the caller, so ending this
            // operation adds no dialog.
            link->LinkPersoSegnalato();
        }
        QCOMPARE(dialogs->boxes().size(), 2);
    }

    void markerOnSerialFoundAnywhereDropsWhatFollows()
    {
        openLink();
        QVERIFY(link->Invia_Comando("[", ""));
        port->feedIn(0.1, "***inizio***,12;3");
        port->feedIn(0.2, "4***fi");
        port->feedIn(0.3, "ne***,trailing");
        // On serial the marker counts wherever it appears; text that came with it after the
        // marker, here "12;3", is dropped, so only "4" from the next arrival is before the closing
        // marker, and "trailing" is dropped as well.
        QCOMPARE(link->Leggi_Fino_A("***inizio***,"), QString());
        QCOMPARE(link->BufferRicezione(), QString());
        QCOMPARE(link->Leggi_Fino_A("***fine***,"), QString("4"));
        QCOMPARE(link->BufferRicezione(), QString());
    }

    void markerOnSerialSplitAcrossArrivals()
    {
        openLink();
        QVERIFY(link->Invia_Comando("[", ""));
        port->feedIn(0.1, "data***fi");
        port->feedIn(0.2, "ne***,rest");
        // The marker is found even when split over two arrivals; UltimaRisposta is left empty
        // rather than set to the text returned.
        QCOMPARE(link->Leggi_Fino_A("***fine***,"), QString("data"));
        QCOMPARE(link->UltimaRisposta, QString(""));
    }

    // In TCP mode the marker counts only when the received text ends with it: the first
    // "***fine***," is followed by "more" and is ignored, so the result is everything before the
    // final marker, and that text also stays in the buffer.
    void markerOnTcpMustEndTheText()
    {
        link->ModoTCP = true;
        tcp->Connect("127.0.0.1", 1024);
        QVERIFY(link->Invia_Comando("[", ""));
        tcp->feedIn(0.1, "abc***fine***,more");
        tcp->feedIn(0.2, "def***fine***,");
        QCOMPARE(link->Leggi_Fino_A("***fine***,"), QString("abc***fine***,moredef"));
        QCOMPARE(link->BufferRicezione(), QString("abc***fine***,moredef"));
    }

    void markerTimeout_data()
    {
        QTest::addColumn<bool>("tcpMode");
        QTest::newRow("serial") << false;
        QTest::newRow("tcp") << true;
    }

    void markerTimeout()
    {
        QFETCH(bool, tcpMode);
        if (tcpMode) {
            link->ModoTCP = true;
            tcp->Connect("127.0.0.1", 1024);
            tcp->feed("no marker here");
        } else {
            openLink();
            port->feed("no marker here");
        }
        // No command is sent and the fed text never contains "S2", so in both modes the read waits
        // out the time-out, returns "%%" and sets UltimaRisposta to it.
        QCOMPARE(link->Leggi_Fino_A("S2"), QString("%%"));
        QCOMPARE(link->UltimaRisposta, QString("%%"));
        QVERIFY(link->TimeoutAvvenuto());
    }

    void tcpModeSendsInOnePieceWithoutPausesOrFlush()
    {
        link->ModoTCP = true;
        tcp->Connect("127.0.0.1", 1024);
        tcp->feed("early,");
        const double start = clock->now();
        // In TCP mode Attendi takes no time at all, unlike on serial where it lasts longer than
        // asked.
        link->Attendi(100);
        QCOMPARE(clock->now(), start);
        QVERIFY(link->Invia_Comando("h", " 0,16,"));
        QCOMPARE(tcp->sends().size(), 1);
        // Over TCP the command and its parameters go as one send, with no pacing pauses and
        // nothing on the serial port.
        QCOMPARE(tcp->sends()[0].bytes, QByteArray("h 0,16,"));
        QVERIFY(clock->pauses().isEmpty());
        QVERIFY(port->writes().isEmpty());
        // What had arrived is not flushed: it reads as the start of the reply.
        QCOMPARE(link->Leggi_Risposta(), QString("early"));
    }

    // The connection closes right after "1,2,3" arrives: the two complete fields are still
    // returned with no error flagged; only the read that needs data the closing never brought
    // returns empty and records the client's error text.
    void fieldsThatCameWithTheClosingAreReadBeforeTheError()
    {
        link->ModoTCP = true;
        tcp->Connect("127.0.0.1", 1024);
        QVERIFY(link->Invia_Comando("A", ""));
        tcp->feed("1,2,3");
        tcp->injectError("The remote host closed the connection");
        QCOMPARE(link->Leggi_Risposta(), QString("1"));
        QCOMPARE(link->Leggi_Risposta(), QString("2"));
        QVERIFY(!link->ErroreLink());
        // "3" has no comma: the reply ends with the line.
        QCOMPARE(link->Leggi_Risposta(), QString());
        QVERIFY(link->ErroreLink());
        QCOMPARE(link->DescrizioneErrore(), QString("The remote host closed the connection"));
    }

    void tcpSendFailureIsReported()
    {
        link->ModoTCP = true;
        // No Connect was made, so the send fails and the failure is recorded as a link error.
        QVERIFY(!link->Invia_Comando("Q", ""));
        QVERIFY(link->ErroreLink());
    }

    void pauseLastsMoreThanAskedOnSerial()
    {
        const double start = clock->now();
        // On the serial side Attendi(100) is recorded as a 1.0 s pause and advances the clock by
        // more than that; Attendi(0) still records a pause of 0.0.
        link->Attendi(100);
        QVERIFY(clock->now() - start > 1.0);
        link->Attendi(0);
        QCOMPARE(clock->pauses(), (QList<double>{1.0, 0.0}));
    }

    void silentProbeReturnsZeroAfterAboutTwentyEightSeconds()
    {
        const double start = clock->now();
        // With no answer the probe opens COM 3 at 9600,N,8,1 with DTR on, waits out a settle time
        // of over 8 s, writes "V" and then a 20 s answer window, about 28 s in all; the port stays
        // open and PortaAperta stays set even though nothing was found.
        QCOMPARE(link->Cerca_Datalogger(3), 0);
        const double took = clock->now() - start;
        QVERIFY2(took > 28.0 && took < 28.1, qPrintable(QString::number(took)));
        QVERIFY(link->PortaAperta);
        QVERIFY(port->isOpen());
        QCOMPARE(port->commPort(), 3);
        QCOMPARE(link->NumeroPorta, 3);
        QCOMPARE(port->settings(), QString("9600,N,8,1"));
        QCOMPARE(port->inputLen(), 0);
        QVERIFY(port->dtrEnable());
        QCOMPARE(port->written(), QByteArray("V"));
        // "V" goes after the settle time.
        QVERIFY(port->writes()[0].time - start > 8.0);
        QVERIFY(dialogs->boxes().isEmpty());
    }

    // The probe returns once two characters have come back and at least one second has passed
    // since "V", otherwise after the 20 s window: "OK" at 0.2 s returns at 1.0 s, "V2" at 5.0 s
    // returns at 5.0 s, and a lone "x" waits the full 20 s yet still reports 1.
    void probeResult_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<double>("answerAfter");
        QTest::addColumn<int>("found");
        QTest::addColumn<double>("minDuration"); // from "V" to the return
        QTest::addColumn<double>("maxDuration");
        QTest::newRow("two characters soon: one second tail")
            << QByteArray("OK") << 0.2 << 1 << 1.0 << 1.01;
        QTest::newRow("two characters late") << QByteArray("V2") << 5.0 << 1 << 5.0 << 5.01;
        QTest::newRow("one character: the full window")
            << QByteArray("x") << 0.3 << 1 << 20.0 << 20.01;
    }

    void probeResult()
    {
        QFETCH(QByteArray, answer);
        QFETCH(double, answerAfter);
        QFETCH(int, found);
        QFETCH(double, minDuration);
        QFETCH(double, maxDuration);
        port->replyTo("V", answer, answerAfter);
        // This noise arrives during the settle time, before "V" is written, and must be discarded
        // so it is not taken as the answer; no bytes may be left pending afterwards.
        port->feedIn(2.0, "noise before the settle ends");
        QCOMPARE(link->Cerca_Datalogger(1), found);
        const double sent = port->writes()[0].time;
        const double took = clock->now() - sent;
        QVERIFY2(took >= minDuration && took <= maxDuration, qPrintable(QString::number(took)));
        QCOMPARE(port->bytesPending(), 0);
        QVERIFY(port->isOpen());
    }

    void probeWithoutGsmUsesFastSetting()
    {
        // With VersioneGSM off the probe opens the port at 115200 instead of 9600.
        link->VersioneGSM = false;
        port->replyTo("V", "OK", 0.1);
        QCOMPARE(link->Cerca_Datalogger(2), 1);
        QCOMPARE(port->settings(), QString("115200,N,8,1"));
    }

    void probeOnMissingPortShowsSystemError()
    {
        // A failed open shows the system's error text in an Ok box under the program title,
        // returns 0 and leaves PortaAperta false.
        port->failNextOpen("No such file or directory");
        QCOMPARE(link->Cerca_Datalogger(7), 0);
        QCOMPARE(dialogs->boxes().size(), 1);
        const ScriptedDialogs::Box box = dialogs->boxes()[0];
        QCOMPARE(box.text, QString("No such file or directory"));
        QCOMPARE(box.title, Dialogs::programTitle());
        QCOMPARE(box.buttons, Dialogs::Buttons::Ok);
        QVERIFY(!link->PortaAperta);
    }

    void withoutProbeEachPrimitiveOpensAndClosesThePort()
    {
        // Without a probe, the send, the flush and the read each open the port and close it again,
        // so openCount rises by one per call and the port is closed after each.
        QVERIFY(!link->PortaAperta);
        QVERIFY(link->Invia_Comando("D", ","));
        QVERIFY(!port->isOpen());
        QCOMPARE(port->openCount(), 1);
        link->Svuota_Buffer();
        QVERIFY(!port->isOpen());
        QCOMPARE(port->openCount(), 2);
        port->feedIn(0.5, "0,");
        QCOMPARE(link->Leggi_Risposta(), QString("0"));
        QVERIFY(!port->isOpen());
        QCOMPARE(port->openCount(), 3);
    }

    void sendAndWaitForCount_data()
    {
        QTest::addColumn<bool>("viaPort");
        QTest::newRow("Invia_Attendi") << false;
        QTest::newRow("Invia_Attendi_Porta") << true;
    }

    void sendAndWaitForCount()
    {
        QFETCH(bool, viaPort);
        openLink();
        port->feed("old");
        port->replyTo("G", "11,12,2026,10,30,", 0.4);
        // Both wait for 17 characters, the length of "11,12,2026,10,30,"; Invia_Attendi_Porta
        // drops the stale "old" before sending while Invia_Attendi keeps it at the front of its
        // result.
        const QString got =
            viaPort ? link->Invia_Attendi_Porta("G", 17) : link->Invia_Attendi("G", 17);
        if (viaPort)
            QCOMPARE(got, QString("11,12,2026,10,30,"));
        else
            QCOMPARE(got, QString("old11,12,2026,10,30,"));
        QCOMPARE(link->UltimaRisposta, got);
        QVERIFY(!link->Interrotto());
    }

    void sendAndWaitIsBoundedAndReturnsWhatArrived()
    {
        openLink();
        port->replyTo("ATI3\r", "\r\nMOD", 0.5);
        const double start = clock->now();
        // Only 5 of the 30 characters asked for ever arrive, so the call waits its 60 s bound,
        // flags a time-out and returns what did arrive.
        QCOMPARE(link->Invia_Attendi("ATI3\r", 30), QString("\r\nMOD"));
        QVERIFY(clock->now() - start >= 60.0);
        QVERIFY(clock->now() - start < 61.0);
        QVERIFY(link->TimeoutAvvenuto());
    }

    void sendAndWaitOnDeadPortEndsEmpty()
    {
        openLink();
        port->injectError("Input/output error");
        // On a port that has already failed the call returns empty and records the link error.
        QCOMPARE(link->Invia_Attendi_Porta("Q", 5), QString());
        QVERIFY(link->ErroreLink());
    }

    void flushDiscardsEverything()
    {
        openLink();
        // After "1" is read, "2,3" is in the link's buffer and "junk" is pending at the port; the
        // flush must clear both.
        port->feed("1,2,3");
        QCOMPARE(link->Leggi_Risposta(), QString("1"));
        port->feed("junk");
        link->Svuota_Buffer();
        QCOMPARE(link->BufferRicezione(), QString());
        QCOMPARE(port->bytesPending(), 0);
    }

    void connectTcpUsesPort1024AndReportsFailure()
    {
        // Connetti_TCP connects to port 1024 of the given host from local port 1024 and shows
        // nothing on success; a failed connect shows the client's error text in a dialog.
        link->Connetti_TCP("10.1.2.3");
        QCOMPARE(tcp->remoteHost(), QString("10.1.2.3"));
        QCOMPARE(tcp->remotePort(), 1024);
        QCOMPARE(tcp->localPort(), 1024);
        QCOMPARE(tcp->connectedHost(), QString("10.1.2.3"));
        QCOMPARE(tcp->connectedPort(), 1024);
        QVERIFY(dialogs->boxes().isEmpty());
        link->Disconnetti_TCP();
        QVERIFY(!tcp->connected());

        tcp->failNextConnect("Host not found");
        link->Connetti_TCP("nowhere");
        QCOMPARE(dialogs->boxes().size(), 1);
        QCOMPARE(dialogs->boxes()[0].text, QString("Host not found"));
    }

    void longRepliesReadFieldByField()
    {
        // Enough fields to make the buffer drop its consumed front on the way.
        openLink();
        // 60000 fields are fed at once so the read loop runs long enough that the buffer's
        // consumed front must be dropped along the way; every field must still come back in order
        // and the buffer end empty.
        QByteArray reply;
        for (int i = 0; i < 60000; ++i)
            reply += QByteArray::number(i) + ',';
        port->feed(reply);
        for (int i = 0; i < 60000; ++i)
            if (link->Leggi_Risposta() != QString::number(i))
                QFAIL(qPrintable(QString("field %1").arg(i)));
        QCOMPARE(link->BufferRicezione(), QString());
    }
};

QTEST_MAIN(TestModulo1)
#include "test_modulo1.moc"
