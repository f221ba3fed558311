/*
 * Checks FileElenco against a table of ElencoRemoto::Voci entries (70, as the counts below show)
 * by ElencoRemoto::Colonne columns, stored as a CR LF text file that holds a chosen run of columns
 * for each entry. The tests cover creating missing files, the line order of scrivi, leggi's count
 * of values read, short files, quoting of text with commas or outer blanks, and the error text
 * when the path is a folder. Every FileElenco is built on a path in the class's single
 * QTemporaryDir, and cleanup empties that folder between tests so no file carries over.
 */
#include "remote/FileElenco.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// An unopenable path yields a marker instead of empty bytes, so a missing file never matches an
// expected empty one.
QByteArray leggiByte(const QString& percorso)
{
    QFile file(percorso);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<illeggibile>");
}

// True only when the file opened and every byte was written; a short write counts as failure.
bool scriviByte(const QString& percorso, const QByteArray& byte)
{
    QFile file(percorso);
    return file.open(QIODevice::WriteOnly) && file.write(byte) == byte.size();
}

// Entry i holds "N<i>", "T<i>", "S<i>", "U<i>".
Elenco elencoNumerato()
{
    Elenco elenco;
    // Each cell holds its column letter and entry index, so any value that moves between entries
    // or columns in a round trip shows up as a mismatch.
    for (int i = 0; i < ElencoRemoto::Voci; ++i)
        elenco[i] = {QStringLiteral("N%1").arg(i), QStringLiteral("T%1").arg(i),
                     QStringLiteral("S%1").arg(i), QStringLiteral("U%1").arg(i)};
    return elenco;
}

} // namespace

class TestFileElenco : public QObject
{
    Q_OBJECT

    QTemporaryDir m_cartella;
    QString percorso(const char* nome) const { return m_cartella.filePath(QLatin1String(nome)); }
    // The arguments are path, first column and column count: modem.ini covers columns 0 to 2 and
    // last.ini column 3, as in writesEveryLineInOrder_data.
    FileElenco modemIni() const { return FileElenco(percorso("modem.ini"), 0, 3); }
    FileElenco lastIni() const { return FileElenco(percorso("last.ini"), 3, 1); }

private slots:
    // Runs after each test and removes files only, so a test that makes a folder must remove it
    // itself.
    void cleanup()
    {
        for (const QString& nome : QDir(m_cartella.path()).entryList(QDir::Files))
            QFile::remove(m_cartella.filePath(nome));
    }

    void firstOpeningCreatesEmptyFiles()
    {
        QVERIFY(modemIni().creaSeManca());
        QVERIFY(lastIni().creaSeManca());
        QCOMPARE(leggiByte(percorso("modem.ini")), QByteArray());
        QCOMPARE(leggiByte(percorso("last.ini")), QByteArray());
        Elenco elenco;
        // An empty file reads as success with zero values, not as an empty optional, and leaves
        // the table blank.
        QCOMPARE(modemIni().leggi(elenco), std::optional<int>(0));
        QCOMPARE(lastIni().leggi(elenco), std::optional<int>(0));
        QCOMPARE(elenco[0][0], QString());
    }

    void existingFileIsNotTouched()
    {
        QVERIFY(scriviByte(percorso("modem.ini"), "Diga\r\n"));
        // creaSeManca must leave an existing file's bytes unchanged.
        QVERIFY(modemIni().creaSeManca());
        QCOMPARE(leggiByte(percorso("modem.ini")), QByteArray("Diga\r\n"));
    }

    void writesEveryLineInOrder_data()
    {
        QTest::addColumn<int>("prima");
        QTest::addColumn<int>("colonne");
        QTest::newRow("modem.ini: name, telephone, end date") << 0 << 3;
        QTest::newRow("last.ini: last contact") << 3 << 1;
        QTest::newRow("ftp.ini: all four") << 0 << 4;
    }

    void writesEveryLineInOrder()
    {
        QFETCH(int, prima);
        QFETCH(int, colonne);
        const FileElenco file(percorso("elenco.ini"), prima, colonne);
        QVERIFY(file.scrivi(elencoNumerato()));

        // Expected bytes are entry by entry, and within an entry column by column, each as letter,
        // index and CR LF; for prima 3 and colonne 1 that is U0, U1 up to U69.
        QByteArray atteso;
        for (int i = 0; i < ElencoRemoto::Voci; ++i)
            for (int c = prima; c < prima + colonne; ++c)
                atteso += QByteArray("NTSU").at(c) + QByteArray::number(i) + "\r\n";
        QCOMPARE(leggiByte(file.percorso()), atteso);
        QCOMPARE(atteso.count("\r\n"), qsizetype(70 * colonne));

        Elenco riletto;
        // leggi reports 70 × colonne values; entries 0, 37 and 69 sample the start, middle and
        // end.
        QCOMPARE(file.leggi(riletto), std::optional<int>(70 * colonne));
        for (int i : {0, 37, 69})
            for (int c = prima; c < prima + colonne; ++c)
                QCOMPARE(riletto[i][c], elencoNumerato()[i][c]);
        // Columns outside the file's range stay empty, so leggi fills only its own columns.
        for (int c = 0; c < ElencoRemoto::Colonne; ++c)
            if (c < prima || c >= prima + colonne)
                QVERIFY(riletto[5][c].isEmpty());
    }

    void shortFileFillsWhatItHolds()
    {
        // Two whole entries and the name of a third, as edited by hand.
        QVERIFY(
            scriviByte(percorso("modem.ini"),
                       "Diga nord\r\n 0301234567\r\n31/12/2027\r\nFrana\r\n333\r\n\r\nPonte\r\n"));
        Elenco elenco;
        // A value in a cell the short file does not reach must survive leggi untouched.
        elenco[2][1] = QStringLiteral("prima");
        // Seven lines give 7 values: two whole entries and one name. The blank before the first
        // telephone number is dropped on reading.
        QCOMPARE(modemIni().leggi(elenco), std::optional<int>(7));
        QCOMPARE(elenco[0], (VoceElenco{"Diga nord", "0301234567", "31/12/2027", QString()}));
        QCOMPARE(elenco[1], (VoceElenco{"Frana", "333", QString(), QString()}));
        QCOMPARE(elenco[2][0], QStringLiteral("Ponte"));
        QCOMPARE(elenco[2][1], QStringLiteral("prima"));
    }

    void textRoundTripsAsTyped_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QByteArray>("riga");
        QTest::newRow("comma") << "Diga nord, valle" << QByteArray("\"Diga nord, valle\"");
        QTest::newRow("outer blanks") << " Frana " << QByteArray("\" Frana \"");
        QTest::newRow("plain") << "Ponte 3" << QByteArray("Ponte 3");
        QTest::newRow("empty") << QString() << QByteArray();
    }

    void textRoundTripsAsTyped()
    {
        QFETCH(QString, testo);
        QFETCH(QByteArray, riga);
        Elenco elenco = elencoNumerato();
        elenco[4][0] = testo;
        QVERIFY(modemIni().scrivi(elenco));
        // Text with a comma or outer blanks is written in double quotes, while plain or empty text
        // is written bare, between the untouched neighbours S3 and T4.
        QVERIFY(leggiByte(percorso("modem.ini")).contains("S3\r\n" + riga + "\r\nT4\r\n"));

        Elenco riletto;
        // 210 = 70 entries × 3 columns: the quoted line still counts as a single value.
        QCOMPARE(modemIni().leggi(riletto), std::optional<int>(210));
        QCOMPARE(riletto[4][0], testo);
        // Nothing after it shifts.
        QCOMPARE(riletto[4][1], QStringLiteral("T4"));
        QCOMPARE(riletto[69][2], QStringLiteral("S69"));
    }

    void oldUnquotedCommaStillShifts()
    {
        // A file written before names were quoted reads as it always did.
        QVERIFY(scriviByte(percorso("modem.ini"), "Diga nord, valle\r\n333\r\nS0\r\n"));
        Elenco elenco;
        // Three lines read as four values: the unquoted comma splits the first line, and every
        // later value moves one column on, so S0 lands in entry 1's name.
        QCOMPARE(modemIni().leggi(elenco), std::optional<int>(4));
        QCOMPARE(elenco[0], (VoceElenco{"Diga nord", "valle", "333", QString()}));
        QCOMPARE(elenco[1][0], QStringLiteral("S0"));
    }

    void unwritableFileReportsWhy()
    {
        // A folder where the file should be: no write can succeed, even as root.
        QVERIFY(QDir(m_cartella.path()).mkdir(QStringLiteral("bloccato.ini")));
        const FileElenco file(percorso("bloccato.ini"), 0, 3);
        QString errore;
        // scrivi returns false and puts a message naming the file in the optional error text.
        QVERIFY(!file.scrivi(elencoNumerato(), &errore));
        QVERIFY(errore.contains(QStringLiteral("bloccato.ini")));
        Elenco elenco;
        errore.clear();
        // The error text is cleared first so the check sees only the read's own message.
        QVERIFY(!file.leggi(elenco, &errore));
        QVERIFY(!errore.isEmpty());
        // cleanup removes only files, so the folder is removed here.
        QVERIFY(QDir(m_cartella.path()).rmdir(QStringLiteral("bloccato.ini")));
    }
};

QTEST_GUILESS_MAIN(TestFileElenco)
#include "test_fileelenco.moc"
