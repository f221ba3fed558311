/*
 * Unit tests of the configuration snapshot's text format, with no logger involved. A sample
 * snapshot is built from the list of settings for a fixed set of channel counts. It is written to
 * lines with righe(), then read back with leggi() against an expected logger model. Further tests
 * change single lines of a valid file, or cut the file short, and check the exact error list and
 * that a refused file fills nothing.
 */
#include "snapshot/FotoConfigurazione.h"

#include <QtTest>

namespace {

// The channels in use in the sample: two on MUX0, one on MUX1, three on MUX3.
const FotoConfigurazione::Canali CanaliCampione = {2, 1, 0, 3};

// A snapshot whose every value is valid, with texts that must come back as
// they went: blanks, quotes, an equals sign, a character beyond ASCII.
FotoConfigurazione campione()
{
    // Values are chosen by each setting's type, so every setting of the list gets a value it
    // should accept.
    FotoConfigurazione foto;
    foto.modello = 0;
    int mux = 0;
    for (const FotoConfigurazione::Voce& voce : FotoConfigurazione::voci(CanaliCampione)) {
        QString valore;
        switch (voce.tipo) {
        case FotoConfigurazione::Tipo::Testo:
            // Leading and trailing blanks must survive the round trip unchanged.
            valore = QStringLiteral(" ") + voce.nome + QStringLiteral(" ");
            break;
        case FotoConfigurazione::Tipo::Numero:
            valore = QStringLiteral(" 5");
            break;
        case FotoConfigurazione::Tipo::Canali:
            // Counts are taken in list order, so the Canali settings are expected in MUX order.
            // They must agree with CanaliCampione, or the per-channel settings would not match.
            valore = QString::number(CanaliCampione[mux++]);
            break;
        case FotoConfigurazione::Tipo::Campo:
            // Each field value embeds the setting's name, so two fields can never hold the same
            // text by chance.
            valore = QStringLiteral(" -0.25 ") + voce.nome;
            break;
        }
        foto.valori.append({voce.nome, valore});
    }
    // The first setting, the identifier, gets quotes, an equals sign, a comma and an accented
    // letter. This checks that only the first '=' of a line splits name from value.
    foto.valori[0].second = QStringLiteral("DIGA \"04\" = nord, è");
    return foto;
}

QStringList righe(const FotoConfigurazione& foto)
{
    QStringList testo;
    QString errore;
    // On failure the warning is logged and an empty list is returned, which makes the caller's
    // comparisons fail visibly.
    if (!foto.righe(&testo, &errore))
        qWarning() << errore;
    return testo;
}

QString testo(const QStringList& righe)
{
    // The result joins lines with CRLF and adds a final CRLF.
    return righe.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

} // namespace

class TestFotoConfigurazione : public QObject
{
    Q_OBJECT

private slots:
    void valuesComeBackExactly()
    {
        const FotoConfigurazione originale = campione();
        const QStringList scritte = righe(originale);
        // The file opens with a section header, the format version, the model, then the settings
        // section, which starts with the identifier.
        QCOMPARE(scritte.mid(0, 5),
                 QStringList({"[vkdesk-configurazione]", "versione=1", "modello=0",
                              "[impostazioni]", "Nome_Centralina=DIGA \"04\" = nord, è"}));
        QCOMPARE(scritte.constLast(), QString("[fine]"));

        FotoConfigurazione letta;
        // A clean read has an empty error list, the flag set, and values equal pair by pair, in
        // the same order.
        const auto esito = FotoConfigurazione::leggi(testo(scritte), 0, &letta);
        QCOMPARE(esito.errori, QStringList());
        QVERIFY(esito.valido);
        QCOMPARE(letta.modello, 0);
        QCOMPARE(letta.valori, originale.valori);
        QCOMPARE(letta.canali(), CanaliCampione);
        // Plain LF line ends, as an editor may leave them, read the same.
        const auto lf = FotoConfigurazione::leggi(scritte.join('\n'), 0, &letta);
        QVERIFY(lf.valido);
        QCOMPARE(letta.valori, originale.valori);
    }

    void valueOnTwoLinesIsNotWritten()
    {
        FotoConfigurazione foto = campione();
        // valori[1] is the setting that the error names data_0. An embedded newline makes righe()
        // refuse the whole snapshot.
        foto.valori[1].second = QStringLiteral("a\nb");
        QStringList scritte;
        QString errore;
        QVERIFY(!foto.righe(&scritte, &errore));
        QVERIFY2(errore.startsWith("data_0: "), qPrintable(errore));
    }

    // Each row changes the lines of a valid file: a line starting "nome=" is
    // replaced by `riga` (removed when it is empty; a new line is appended
    // before the end marker when none starts so).
    void refusedSettingBySetting_data()
    {
        QTest::addColumn<QStringList>("nomi");
        QTest::addColumn<QStringList>("nuove");
        QTest::addColumn<int>("modelloAtteso");
        QTest::addColumn<QStringList>("errori");

        QTest::newRow("newer format version")
            << QStringList{"versione"} << QStringList{"versione=2"} << 0
            << QStringList{"Il file è di una versione più recente del formato (2): questo "
                           "programma legge fino alla versione 1."};
        QTest::newRow("no format version")
            << QStringList{"versione"} << QStringList{""} << 0
            << QStringList{"Versione del formato mancante o non valida."};
        QTest::newRow("another model") << QStringList{"modello"} << QStringList{"modello=3"} << 0
                                       << QStringList{"Il file è di un altro modello di "
                                                      "datalogger (3, collegato 0)."};
        // No line changes here; the file is model 0, while the caller expects model 2.
        QTest::newRow("analog file, other logger")
            << QStringList() << QStringList() << 2
            << QStringList{"Il file è di un altro modello di datalogger (0, collegato 2)."};
        QTest::newRow("comma as decimal separator")
            << QStringList{"conversione_1"} << QStringList{"conversione_1=2,5"} << 0
            << QStringList{"conversione_1: il decimale va scritto con il punto, non con la "
                           "virgola (\"2,5\")"};
        QTest::newRow("channels beyond 16, and below 0")
            << QStringList{"MUX_0", "MUX_3"} << QStringList{"MUX_0=17", "MUX_3=-1"} << 0
            << QStringList{"MUX_0: i canali vanno da 0 a 16 (\"17\")",
                           "MUX_3: i canali vanno da 0 a 16 (\"-1\")"};
        QTest::newRow("channels not whole")
            << QStringList{"MUX_1"} << QStringList{"MUX_1=2.5"} << 0
            << QStringList{"MUX_1: i canali vanno da 0 a 16 (\"2.5\")"};
        // The expected lists also fix the order in which leggi reports several errors, whatever
        // order the lines were edited in.
        QTest::newRow("not a number, empty number")
            << QStringList{"preaccensione", "data_2"}
            << QStringList{"preaccensione=dieci", "data_2="} << 0
            << QStringList{"data_2: non è un numero (\"\")",
                           "preaccensione: non è un numero (\"dieci\")"};
        QTest::newRow("missing and unknown settings")
            << QStringList{"GPRS_9", "GPRS_10"} << QStringList{"", "GPRS_10=x"} << 0
            << QStringList{"GPRS_9: impostazione mancante", "GPRS_10: impostazione sconosciuta"};
        // The replacement holds a line break, so one edited line becomes two lines with the same
        // name.
        QTest::newRow("repeated setting")
            << QStringList{"GPRS_2"} << QStringList{"GPRS_2=a\r\nGPRS_2=b"} << 0
            << QStringList{"GPRS_2: impostazione ripetuta"};
        QTest::newRow("line without a name") << QStringList{"rumore"} << QStringList{"rumore"} << 0
                                             << QStringList{"Riga 104 non valida: \"rumore\""};
        QTest::newRow("comma in a channel's field")
            << QStringList{"Sensori_An.CA_49"} << QStringList{"Sensori_An.CA_49=2,5"} << 0
            << QStringList{"Sensori_An.CA_49: una virgola chiuderebbe il campo prima del tempo "
                           "(\"2,5\")"};
        QTest::newRow("a channel not in use, a channel in use missing")
            << QStringList{"Allarmi_An.CB_2", "Allarmi_An.CB_16"}
            << QStringList{"Allarmi_An.CB_2=1", ""} << 0
            << QStringList{"Allarmi_An.CB_16: impostazione mancante",
                           "Allarmi_An.CB_2: impostazione sconosciuta"};
        // Lowering MUX_3 from 3 to 2 leaves the eight settings of the channel now out of use, each
        // reported as unknown.
        QTest::newRow("fewer channels than their settings")
            << QStringList{"MUX_3"} << QStringList{"MUX_3=2"} << 0
            << QStringList{"Allarmi_An.AllarmeAttivo_50: impostazione sconosciuta",
                           "Allarmi_An.CA_50: impostazione sconosciuta",
                           "Allarmi_An.CB_50: impostazione sconosciuta",
                           "Sensori_An.CA_50: impostazione sconosciuta",
                           "Sensori_An.CB_50: impostazione sconosciuta",
                           "Sensori_An.CC_50: impostazione sconosciuta",
                           "Sensori_An.CD_50: impostazione sconosciuta",
                           "Sensori_An.NomeCanali_50: impostazione sconosciuta"};
    }

    void refusedSettingBySetting()
    {
        QFETCH(QStringList, nomi);
        QFETCH(QStringList, nuove);
        QFETCH(int, modelloAtteso);
        QFETCH(QStringList, errori);
        QStringList linee = righe(campione());
        // Names are handled in order, and each search runs over the list as changed by the earlier
        // edits.
        for (qsizetype n = 0; n < nomi.size(); ++n) {
            const QString inizio = nomi.at(n) + QLatin1Char('=');
            qsizetype i = 0;
            while (i < linee.size() && !linee.at(i).startsWith(inizio))
                ++i;
            // Inserting at size() - 1 puts the new line just before the last line, the "[fine]"
            // marker.
            if (i == linee.size())
                linee.insert(linee.size() - 1, nuove.at(n));
            else if (nuove.at(n).isEmpty())
                linee.removeAt(i);
            else
                linee[i] = nuove.at(n);
        }
        FotoConfigurazione foto;
        // -7 is a sentinel: if leggi wrote into foto despite refusing the file, modello would
        // change.
        foto.modello = -7;
        const auto esito = FotoConfigurazione::leggi(testo(linee), modelloAtteso, &foto);
        QVERIFY(!esito.valido);
        QCOMPARE(esito.errori, errori);
        QCOMPARE(foto.modello, -7); // nothing handed out from a refused file
    }

    void truncatedOrForeignFileIsRefused_data()
    {
        QTest::addColumn<int>("tagliaDa");
        QTest::addColumn<QString>("primoErrore");
        const QString incompleto = "Il file è incompleto: manca la riga finale [fine].";
        QTest::newRow("empty") << 0 << "Il file non è una configurazione di datalogger.";
        QTest::newRow("cut after the header") << 4 << incompleto;
        QTest::newRow("cut mid-value") << 500 << incompleto;
        QTest::newRow("only the end marker missing") << -1 << incompleto;
    }

    void truncatedOrForeignFileIsRefused()
    {
        QFETCH(int, tagliaDa);
        QFETCH(QString, primoErrore);
        const QStringList linee = righe(campione());
        QString tagliato;
        // A negative value drops only the last line; 1 to 9 keep that many whole lines; 0 gives an
        // empty text. Larger values cut the written text at that character count, which can land
        // mid-value.
        if (tagliaDa < 0)
            tagliato = testo(linee.mid(0, linee.size() - 1));
        else if (tagliaDa < 10)
            tagliato = tagliaDa == 0 ? QString() : testo(linee.mid(0, tagliaDa));
        else
            tagliato = testo(linee).left(tagliaDa);
        // A null output pointer is passed, since only the result is checked.
        const auto esito = FotoConfigurazione::leggi(tagliato, 0, nullptr);
        QVERIFY(!esito.valido);
        QVERIFY(!esito.errori.isEmpty());
        QCOMPARE(esito.errori.constFirst(), primoErrore);
    }
};

// No application object is created, because these tests use no widgets or event loop.
QTEST_APPLESS_MAIN(TestFotoConfigurazione)
#include "test_fotoconfigurazione.moc"
