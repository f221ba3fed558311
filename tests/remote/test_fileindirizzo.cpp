/*
 * Feeds raw address-file bytes to FileIndirizzo::leggi and checks the Esito it returns: either a
 * non-empty indirizzo with an empty errore, or the reverse. The accepted rows show the address
 * must be followed by OK on the first line, blanks allowed around it, with anything after OK
 * ignored, and that IPv4 parts with leading zeros are read as decimal. The refused rows cover a
 * missing or misplaced OK, malformed IPv4, host names with characters or shapes outside plain
 * labels, bracketed or zoned IPv6, control and non-ASCII bytes, and content past
 * FileIndirizzo::DimensioneMassima. A separate test probes indirizzoValido at the host-name length
 * bound.
 */
#include "remote/FileIndirizzo.h"

#include <QtTest>

// The address file a remote logger publishes: what is accepted as the
// address to connect to, and what is refused, with the reason.
class TestFileIndirizzo : public QObject
{
    Q_OBJECT

private slots:
    void addressFile_data()
    {
        QTest::addColumn<QByteArray>("contenuto");
        QTest::addColumn<QString>("indirizzo"); // empty: refused
        QTest::addColumn<QString>("motivo");    // a word of the reason when refused

        // Accepted rows leave motivo empty, and addressFile checks it only when the address is
        // refused.
        QTest::newRow("address and OK") << QByteArray("192.0.2.10OK") << "192.0.2.10"
                                        << "";
        QTest::newRow("blank before OK, CR LF") << QByteArray("192.0.2.10 OK\r\n") << "192.0.2.10"
                                                << "";
        QTest::newRow("blanks around, more fields and lines")
            << QByteArray("  192.0.2.10OK ,12:30\r\nsecond line\r\n") << "192.0.2.10"
            << "";
        QTest::newRow("host name")
            << QByteArray("logger-4.example.net OK\n") << "logger-4.example.net"
            << "";
        QTest::newRow("IPv6") << QByteArray("2001:db8::7OK") << "2001:db8::7"
                              << "";
        // Leading zeros are stripped rather than read as octal: 001 gives 1 and 010 gives 10.
        QTest::newRow("padded numbers are decimal")
            << QByteArray("192.168.001.010OK") << "192.168.1.10"
            << "";
        QTest::newRow("loopback") << QByteArray("127.0.0.1OK\r\n") << "127.0.0.1"
                                  << "";

        // In refused rows motivo is a word expected in the error text: OK when OK is missing or
        // misplaced, valido when the address part is bad.
        QTest::newRow("no OK") << QByteArray("192.0.2.10\r\n") << ""
                               << "OK";
        QTest::newRow("OK on the next line") << QByteArray("192.0.2.10\r\nOK") << ""
                                             << "OK";
        QTest::newRow("empty file") << QByteArray() << ""
                                    << "OK";
        QTest::newRow("OK alone") << QByteArray("OK\r\n") << ""
                                  << "valido";
        QTest::newRow("number out of range") << QByteArray("192.0.2.300OK") << ""
                                             << "valido";
        QTest::newRow("three numbers") << QByteArray("192.0.2OK") << ""
                                       << "valido";
        // Shorthand and hexadecimal IPv4 forms are refused rather than expanded.
        QTest::newRow("short form") << QByteArray("127.1OK") << ""
                                    << "valido";
        QTest::newRow("hexadecimal") << QByteArray("0x7f.0.0.1OK") << ""
                                     << "valido";
        QTest::newRow("a path") << QByteArray("evil.example/x OK") << ""
                                << "valido";
        QTest::newRow("credentials") << QByteArray("user@evil.example OK") << ""
                                     << "valido";
        QTest::newRow("a URL") << QByteArray("ftp://evil.example OK") << ""
                               << "valido";
        QTest::newRow("a port") << QByteArray("evil.example:23 OK") << ""
                                << "valido";
        QTest::newRow("a blank inside") << QByteArray("evil example OK") << ""
                                        << "valido";
        QTest::newRow("empty label") << QByteArray("a..example OK") << ""
                                     << "valido";
        QTest::newRow("hyphen first") << QByteArray("-a.example OK") << ""
                                      << "valido";
        // A 64-character label is one past the 63 that longestHostNameIsAccepted uses.
        QTest::newRow("label of 64") << QByteArray(64, 'a') + ".example OK"
                                     << ""
                                     << "valido";
        QTest::newRow("IPv6 zone") << QByteArray("fe80::1%eth0OK") << ""
                                   << "valido";
        QTest::newRow("IPv6 in brackets") << QByteArray("[2001:db8::7]OK") << ""
                                          << "valido";
        // The explicit size 16 keeps the embedded NUL and the bytes after it in the array.
        QTest::newRow("NUL byte") << QByteArray("evil\0.example OK", 16) << ""
                                  << "valido";
        QTest::newRow("terminal escape") << QByteArray("\x1b[2Jevil.example OK") << ""
                                         << "valido";
        QTest::newRow("Latin-1 letter") << QByteArray("diga\xe8.example OK") << ""
                                        << "valido";
        // The first line alone would be accepted, so only the size bound refuses this file.
        QTest::newRow("too large")
            << QByteArray("192.0.2.10OK\r\n") + QByteArray(FileIndirizzo::DimensioneMassima, 'x')
            << ""
            << "512 byte";
    }

    void addressFile()
    {
        QFETCH(QByteArray, contenuto);
        QFETCH(QString, indirizzo);
        QFETCH(QString, motivo);
        // leggi works on the bytes directly, so no file is needed.
        const FileIndirizzo::Esito esito = FileIndirizzo::leggi(contenuto);
        QCOMPARE(esito.indirizzo, indirizzo);
        // Exactly one field is filled: an empty error always goes with a non-empty address.
        QCOMPARE(esito.errore.isEmpty(), indirizzo.isEmpty() == false);
        if (indirizzo.isEmpty()) {
            // Each refusal's text must also name IPaddress.ip and contain Nessuna connessione; the
            // whole text is printed when the check fails.
            QVERIFY2(esito.errore.contains(motivo), qPrintable(esito.errore));
            QVERIFY(esito.errore.contains("IPaddress.ip"));
            QVERIFY(esito.errore.contains("Nessuna connessione"));
        }
    }

    void longestHostNameIsAccepted()
    {
        // 4 labels of 63 and a point after each but the last: 255 - 4 = 251.
        const QString etichetta(63, QLatin1Char('a'));
        const QString nome =
            QStringList{etichetta, etichetta, etichetta, etichetta.left(59)}.join('.');
        // 63 × 3 + 59 characters of labels plus 3 dots make 251.
        QCOMPARE(nome.size(), 251);
        QCOMPARE(FileIndirizzo::indirizzoValido(nome), nome);
        // Adding three characters lengthens the last label to 62, still a legal label, so this
        // refusal comes from the total length alone.
        QCOMPARE(FileIndirizzo::indirizzoValido(nome + "aaa"), QString());
    }
};

QTEST_GUILESS_MAIN(TestFileIndirizzo)
#include "test_fileindirizzo.moc"
