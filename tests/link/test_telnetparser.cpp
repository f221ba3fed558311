/*
 * Checks TelnetParser by feeding it byte arrays and reading back three outputs: the replies it
 * queues (takeWrites), the data bytes left once commands are removed (takeData) and the errors it
 * records (takeErrors). Table-driven cases cover single commands, ECHO answers and commands split
 * between two feed calls. The terminal-type test walks the list of types across repeated requests.
 * A seeded random test checks that the way a stream is split never changes the data or the
 * replies.
 */
#include "Byte.h"
#include "link/TelnetParser.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QtTest>

// The telnet scan byte for byte: replies, errors, commands cut across
// arrivals, and random streams cut everywhere.
class TestTelnetParser : public QObject
{
    Q_OBJECT

    using T = TelnetParser;

    // takeWrites hands back the replies as a list of pieces; joining them with no separator lets a
    // test compare the bytes as they would go on the wire, however they were split.
    static QByteArray writes(TelnetParser& t) { return t.takeWrites().join(); }

private slots:
    void repliesAndData_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QByteArray>("data");

        // Options the parser does not take up are refused: DO gets WONT and WILL gets DONT. A WONT
        // or DONT from the host still gets the matching negative answer, as the next rows show.
        QTest::newRow("DO other") << byte({T::IAC, T::DO, 31}) << byte({T::IAC, T::WONT, 31})
                                  << QByteArray();
        QTest::newRow("WILL other")
            << byte({T::IAC, T::WILL, 3}) << byte({T::IAC, T::DONT, 3}) << QByteArray();
        QTest::newRow("WONT other")
            << byte({T::IAC, T::WONT, 5}) << byte({T::IAC, T::DONT, 5}) << QByteArray();
        QTest::newRow("DONT terminal type")
            << byte({T::IAC, T::DONT, 24}) << byte({T::IAC, T::WONT, 24}) << QByteArray();
        // With no terminal types set, DO for option 24 is refused with WONT.
        QTest::newRow("DO terminal type, no types")
            << byte({T::IAC, T::DO, 24}) << byte({T::IAC, T::WONT, 24}) << QByteArray();
        // Even after that refusal, a send request (SB 24 1 ... SE) is answered with 0 followed by
        // UNKNOWN inside SB ... SE.
        QTest::newRow("terminal type asked, no types")
            << byte({T::IAC, T::DO, 24}) + byte({T::IAC, T::SB, 24, 1, T::IAC, T::SE})
            << byte({T::IAC, T::WONT, 24}) + byte({T::IAC, T::SB, 24, 0}) + "UNKNOWN" +
                   byte({T::IAC, T::SE})
            << QByteArray();
        // Inside data, IAC IAC gives a single byte 255.
        QTest::newRow("doubled IAC is a data byte")
            << "a" + byte({T::IAC, T::IAC}) + "b" << QByteArray() << "a" + byte({255}) + "b";
        // Two-byte commands vanish without a reply, and so does IAC SE when no SB opened it.
        QTest::newRow("two-byte commands dropped")
            << "a" + byte({T::IAC, 241, T::IAC, 249, T::IAC, T::SE}) + "b" << QByteArray()
            << QByteArray("ab");
        // A subnegotiation for another option is removed whole, including its doubled IAC, so only
        // the text around it remains.
        QTest::newRow("other subnegotiation skipped")
            << "x" + byte({T::IAC, T::SB, 31, 0, 80, T::IAC, T::IAC, 0, T::IAC, T::SE}) + "y"
            << QByteArray() << QByteArray("xy");
        QTest::newRow("plain text")
            << QByteArray("2,16,\r\n") << QByteArray() << QByteArray("2,16,\r\n");
    }

    // Runs one row as a single feed, then drains the replies, data and errors. The second takeData
    // checks that taking data empties the buffer.
    void repliesAndData()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, reply);
        QFETCH(QByteArray, data);
        TelnetParser t;
        t.feed(input);
        QCOMPARE(writes(t), reply);
        QCOMPARE(t.takeData(), data);
        QVERIFY(t.takeErrors().isEmpty());
        QCOMPARE(t.takeData(), QByteArray());
    }

    void echoAnswers_data()
    {
        QTest::addColumn<int>("asked"); // -1 none, 1 DO ECHO, 0 DONT ECHO
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("description");

        // An ECHO answer with no pending request is an error, whichever way it points.
        QTest::newRow("WILL unasked")
            << -1 << int(T::WILL) << T::ErroreEchoInatteso << "Unexpected WILL ECHO";
        QTest::newRow("WONT unasked")
            << -1 << int(T::WONT) << T::ErroreEchoInatteso << "Unexpected WONT ECHO";
        // An answer that agrees with the request leaves no error; an answer against it records the
        // error for that request.
        QTest::newRow("DO accepted") << 1 << int(T::WILL) << 0 << QString();
        QTest::newRow("DO refused")
            << 1 << int(T::WONT) << T::ErroreDoEchoRifiutato << "DO ECHO refused by host";
        QTest::newRow("DONT accepted") << 0 << int(T::WONT) << 0 << QString();
        QTest::newRow("DONT refused")
            << 0 << int(T::WILL) << T::ErroreDontEchoRifiutato << "DONT ECHO refused by host";
    }

    void echoAnswers()
    {
        QFETCH(int, asked);
        QFETCH(int, answer);
        QFETCH(int, error);
        QFETCH(QString, description);
        TelnetParser t;
        // echo() queues DO or DONT ECHO at once when no request is pending.
        if (asked >= 0) {
            t.echo(asked == 1);
            QCOMPARE(writes(t), byte({T::IAC, asked == 1 ? T::DO : T::DONT, T::ECHO}));
        }
        t.feed("ab" + byte({T::IAC, answer, T::ECHO}) + "cd");
        QCOMPARE(writes(t), QByteArray()); // echo answers get no reply
        // Any answer, accepted or refused, closes the pending request and returns echoState to 0.
        QCOMPARE(t.echoState(), 0);
        // The ECHO command is cut out of the text around it.
        QCOMPARE(t.takeData(), QByteArray("abcd"));
        const QList<T::Errore> errors = t.takeErrors();
        QCOMPARE(errors.size(), error ? 1 : 0);
        if (error) {
            QCOMPARE(errors[0].numero, error);
            QCOMPARE(errors[0].descrizione, description);
        }
    }

    void secondEchoWaitsForTheAnswerToTheFirst()
    {
        TelnetParser t;
        t.echo(true);
        // A second request made while the first is unanswered is held back, so only DO goes out.
        t.echo(false);
        QCOMPARE(writes(t), byte({T::IAC, T::DO, T::ECHO}));
        // echoState is 1 while the DO ECHO waits, and 2 once the held DONT has gone out after WILL
        // arrived.
        QCOMPARE(t.echoState(), 1);
        // Plain data does not release the held request; only the answer does.
        t.feed("x");
        QCOMPARE(writes(t), QByteArray());
        t.feed(byte({T::IAC, T::WILL, T::ECHO}));
        QCOMPARE(writes(t), byte({T::IAC, T::DONT, T::ECHO}));
        QCOMPARE(t.echoState(), 2);
        QVERIFY(t.takeErrors().isEmpty());
    }

    void terminalTypesCycle()
    {
        TelnetParser t;
        // Types are separated by |, and termType() returns the whole setting until a type is sent.
        t.setTermType("A|B");
        QCOMPARE(t.termType(), QString("A|B"));
        t.feed(byte({T::IAC, T::DO, 24}));
        // With types set, the same DO is accepted with WILL instead of refused.
        QCOMPARE(writes(t), byte({T::IAC, T::WILL, 24}));
        const QByteArray send = byte({T::IAC, T::SB, 24, 1, T::IAC, T::SE});
        // Each send request answers with the next type: A, then B. The last type is repeated once,
        // then the list starts over at A. termType() reports the type just sent.
        for (const char* expected : {"A", "B", "B", "A"}) {
            t.feed(send);
            const QList<QByteArray> w = t.takeWrites();
            // The reply comes out as five separate pieces, not as one array.
            QCOMPARE(w, QList<QByteArray>({byte({T::IAC, T::SB, 24}), byte({0}),
                                           QByteArray(expected), byte({T::IAC}), byte({T::SE})}));
            QCOMPARE(t.termType(), QString(expected));
        }
        // Closing the connection makes termType() report the whole list again; an empty setting
        // reads back as empty.
        t.connectionClosed();
        QCOMPARE(t.termType(), QString("A|B"));
        t.setTermType("");
        QCOMPARE(t.termType(), QString());
    }

    void commandCutAcrossArrivals_data()
    {
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QByteArray>("data");

        // Each row splits a command at a different point between two feeds; the reply must be the
        // same as for the whole command.
        QTest::newRow("IAC alone") << "ab" + byte({T::IAC}) << byte({T::DO, 31}) + "cd"
                                   << byte({T::IAC, T::WONT, 31}) << QByteArray("abcd");
        QTest::newRow("IAC DO") << "ab" + byte({T::IAC, T::DO}) << byte({31}) + "cd"
                                << byte({T::IAC, T::WONT, 31}) << QByteArray("abcd");
        // The send request is cut before IAC SE, so no answer may go out until the second arrival
        // completes it.
        QTest::newRow("half a terminal-type request")
            << "ab" + byte({T::IAC, T::SB, 24, 1}) << byte({T::IAC, T::SE}) + "cd"
            << byte({T::IAC, T::SB, 24, 0}) + "UNKNOWN" + byte({T::IAC, T::SE})
            << QByteArray("abcd");
        // The split doubled IAC must still give one byte 255, not a command.
        QTest::newRow("doubled IAC cut") << "ab" + byte({T::IAC}) << byte({T::IAC}) + "cd"
                                         << QByteArray() << "ab" + byte({255}) + "cd";
    }

    void commandCutAcrossArrivals()
    {
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, second);
        QFETCH(QByteArray, reply);
        QFETCH(QByteArray, data);
        TelnetParser t;
        // The complete two-byte command at the front is dropped at once, so only what follows it
        // can be held pending.
        t.feed("12" + byte({T::IAC, 241}) + first);
        // Text before a cut command waits with it; text before it was delivered.
        QCOMPARE(t.takeData(), QByteArray("12"));
        // No reply leaves before the cut command is completed.
        QCOMPARE(writes(t), QByteArray());
        t.feed(second);
        QCOMPARE(writes(t), reply);
        QCOMPARE(t.takeData(), data);
    }

    // Random streams of data and telnet commands, each fed whole, byte by
    // byte, and cut in two at every position: the data buffer always holds
    // exactly the data bytes and the replies are the same.
    void randomStreamsCutEverywhere()
    {
        // Fixed seed: every run builds the same 400 streams, so a failure reported by case number
        // can be repeated.
        QRandomGenerator rng(13);
        const int cases = 400;
        // Counts feed calls for the timing line at the end.
        qint64 feeds = 0;
        QElapsedTimer timer;
        timer.start();
        for (int c = 0; c < cases; ++c) {
            QByteArray stream;
            QByteArray data;
            const int tokens = 1 + rng.bounded(40);
            for (int k = 0; k < tokens; ++k) {
                // Each token adds bytes to stream and, when they are data, the same bytes to data,
                // which holds what the parser must give back.
                switch (rng.bounded(7)) {
                case 0: {
                    const char d = char(rng.bounded(255)); // 0..254
                    // 255 is left out because a lone 255 would start a command.
                    stream += d;
                    data += d;
                    break;
                }
                case 1:
                    stream += byte({T::IAC, T::IAC});
                    data += char(255);
                    break;
                case 2:
                    // IAC followed by 240 to 249: two-byte commands, none of which may leave data.
                    stream += byte({T::IAC, 240 + int(rng.bounded(10))});
                    break;
                case 3:
                    // IAC, one of 251 to 254 and any option byte. The reply depends on the option,
                    // but it must not depend on where the stream is cut.
                    stream += byte({T::IAC, 251 + int(rng.bounded(4)), int(rng.bounded(256))});
                    break;
                case 4:
                    // The terminal-type send request; with no types set it draws the UNKNOWN
                    // answer.
                    stream += byte({T::IAC, T::SB, 24, 1, T::IAC, T::SE});
                    break;
                case 5: {
                    // A subnegotiation for any option byte, 24 included, with up to five payload
                    // bytes.
                    stream += byte({T::IAC, T::SB, int(rng.bounded(256))});
                    const int len = rng.bounded(6);
                    for (int i = 0; i < len; ++i) {
                        const int v = rng.bounded(256);
                        // Payload 255 is doubled so that the closing IAC SE is the only place the
                        // subnegotiation ends.
                        stream += v == 255 ? byte({T::IAC, T::IAC}) : byte({v});
                    }
                    stream += byte({T::IAC, T::SE});
                    break;
                }
                default: {
                    const QByteArray text = QByteArray("12.5,") + char('A' + rng.bounded(26));
                    stream += text;
                    data += text;
                    break;
                }
                }
            }

            // Reference run: the whole stream in one feed gives the replies the other runs must
            // match.
            TelnetParser whole;
            whole.feed(stream);
            ++feeds;
            const QByteArray replies = writes(whole);
            QCOMPARE(whole.takeData(), data);

            TelnetParser single;
            // Feeding byte by byte splits every command at every point at once.
            for (char ch : stream)
                single.feed(QByteArray(1, ch));
            feeds += stream.size();
            QCOMPARE(single.takeData(), data);
            QCOMPARE(writes(single), replies);

            // Two feeds cut at each position, both ends included, so the empty feeds at the edges
            // are exercised too.
            for (qsizetype cut = 0; cut <= stream.size(); ++cut) {
                TelnetParser t;
                t.feed(stream.first(cut));
                // Data taken between the feeds is added to the rest, since text before a cut may
                // be released early.
                QByteArray got = t.takeData();
                t.feed(stream.sliced(cut));
                got += t.takeData();
                feeds += 2;
                // On a mismatch the message names the case, the cut and the stream in hex, so the
                // failure can be replayed.
                if (got != data || writes(t) != replies)
                    QFAIL(qPrintable(QString("case %1 cut at %2: %3")
                                         .arg(c)
                                         .arg(cut)
                                         .arg(QString::fromLatin1(stream.toHex(' ')))));
            }
        }
        qInfo("telnet fuzz: %d streams, %lld arrivals, %lld ms", cases, feeds, timer.elapsed());
    }
};

QTEST_GUILESS_MAIN(TestTelnetParser)
#include "test_telnetparser.moc"
