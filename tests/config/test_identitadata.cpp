/*
 * Tests IdentitaData against a scripted logger: the identifier ("Q"/"q"), the clock ("G"/"g") and
 * the start date ("Y"/"y"), plus Subito. The checks cover the bytes written, the text and colour
 * of the boxes, and the refusals that send nothing. A Riga value picks the five boxes and letters
 * of one date row, so the date tests run once for the clock and once for the start date with the
 * same helpers. init builds a PaginaConfig, whose lock covers the device commands, and a fresh
 * IdentitaData. cleanup checks that every path leaves those commands enabled before destroying op,
 * then p.
 */
#include "PaginaConfig.h"
#include "config/IdentitaData.h"
#include "startup/ui_Form1.h" // here, where the build looks for the forms used

#include <QtTest>

#include <memory>

// Identifier, clock and start date against a scripted logger: the bytes on
// the wire, what the boxes show and in which colour, and the refusals that
// keep the logger out of it.
class TestIdentitaData : public QObject
{
    Q_OBJECT

    std::unique_ptr<PaginaConfig> p;
    // op holds references into p, so cleanup resets op first.
    std::unique_ptr<IdentitaData> op;

    enum Riga
    {
        Orologio,
        Start
    };

    QList<QLineEdit*> caselle(int riga) const
    {
        // The five boxes are day, month, year, hour and minute, in the order the logger sends
        // them.
        if (riga == Orologio)
            return {p->ui.data_0, p->ui.data_1, p->ui.data_2, p->ui.data_3, p->ui.data_4};
        return {p->ui.data_allarme_0, p->ui.data_allarme_1, p->ui.data_allarme_2,
                p->ui.data_allarme_3, p->ui.data_allarme_4};
    }
    // The clock row uses impostadata and leggidata, and the start row uses ScriviDataAllarme and
    // LeggiDataAllarme.
    void scrivi(int riga) { riga == Orologio ? op->impostadata() : op->ScriviDataAllarme(); }
    void leggi(int riga) { riga == Orologio ? op->leggidata() : op->LeggiDataAllarme(); }
    // An uppercase letter reads and the lowercase letter writes. A read is written with a trailing
    // comma.
    static QByteArray letteraLettura(int riga) { return riga == Orologio ? "G" : "Y"; }
    static QByteArray letteraScrittura(int riga) { return riga == Orologio ? "g" : "y"; }

    // testi must hold at least five entries. Each box is also marked Edited.
    void riempi(int riga, const QStringList& testi)
    {
        const QList<QLineEdit*> c = caselle(riga);
        for (int i = 0; i < c.size(); ++i) {
            c[i]->setText(testi[i]);
            FieldColours::setColour(c[i], FieldColours::Edited);
        }
    }
    QStringList testi(int riga) const
    {
        QStringList t;
        for (const QLineEdit* c : caselle(riga))
            t << c->text();
        return t;
    }
    void verificaColore(int riga, FieldColours::FieldColour atteso)
    {
        for (const QLineEdit* c : caselle(riga))
            QCOMPARE(PaginaConfig::colore(c), atteso);
    }
    // A refused write sends nothing, keeps what was typed, red, and says why once.
    void verificaRifiuto(int riga, const QStringList& digitati)
    {
        QVERIFY(p->scritto().isEmpty());
        QCOMPARE(testi(riga), digitati);
        verificaColore(riga, FieldColours::Edited);
        // A single box means the refusal is shown without a second message.
        QCOMPARE(p->dialogs.boxes().size(), 1);
    }

    // This is a plain helper, not a slot, so QTest runs it only through the _data slots that call
    // it.
    void righe_data()
    {
        QTest::addColumn<int>("riga");
        QTest::newRow("clock") << int(Orologio);
        QTest::newRow("start date") << int(Start);
    }

private slots:
    void init()
    {
        p = std::make_unique<PaginaConfig>();
        op = std::make_unique<IdentitaData>(p->ui, p->link, p->dialogs);
    }
    void cleanup()
    {
        // Every path, refusals included, leaves the device commands usable.
        QVERIFY(p->comandiAbilitati());
        op.reset();
        p.reset();
    }

    void identifierReadIsTrimmedAndConfirmed()
    {
        // The identifier read is keyed on "Q" with no comma. The reply's blanks and trailing comma
        // are dropped: "  A12 ," shows "A12".
        p->port.replyTo("Q", "  A12 ,");
        op->leggi_nome();
        QCOMPARE(p->scritto(), QByteArray("Q"));
        QCOMPARE(p->ui.Nome_Centralina->text(), QString("A12"));
        QCOMPARE(PaginaConfig::colore(p->ui.Nome_Centralina), FieldColours::Confirmed);
    }

    void identifierReadLocksTheCommandsWhileWaiting()
    {
        bool bloccato = false;
        bool startLibero = false;
        // At 0.5 s the read is still waiting. The identifier and GSM commands are locked, while
        // the start-date controls, outside the lock list, stay usable. feeding "X," then ends the
        // wait.
        p->clock.scheduleIn(0.5, [&] {
            bloccato = !p->ui.leggi_nome->isEnabled() && !p->ui.LEGGI_GSM->isEnabled();
            startLibero = p->ui.LeggiDataAllarme->isEnabled() && p->ui.Subito->isEnabled();
            p->port.feed("X,");
        });
        op->leggi_nome();
        QVERIFY(bloccato);
        QVERIFY(startLibero);
        QCOMPARE(p->ui.Nome_Centralina->text(), QString("X"));
    }

    void identifierWrite_data()
    {
        QTest::addColumn<QString>("digitato");
        QTest::addColumn<QByteArray>("filo");
        QTest::addColumn<QString>("mostrato");
        // The text is trimmed and written between "q" and ",". An empty box still sends "q,".
        QTest::newRow("blanks around") << "  Site3 " << QByteArray("qSite3,") << "Site3";
        QTest::newRow("empty") << "" << QByteArray("q,") << "";
        QTest::newRow("inner blank kept") << "Diga 2" << QByteArray("qDiga 2,") << "Diga 2";
    }
    void identifierWrite()
    {
        QFETCH(QString, digitato);
        QFETCH(QByteArray, filo);
        QFETCH(QString, mostrato);
        p->ui.Nome_Centralina->setText(digitato);
        FieldColours::setColour(p->ui.Nome_Centralina, FieldColours::Edited);

        op->imposta_nome();

        QCOMPARE(p->scritto(), filo);
        QCOMPARE(p->ui.Nome_Centralina->text(), mostrato);
        QCOMPARE(PaginaConfig::colore(p->ui.Nome_Centralina), FieldColours::Confirmed);
        QVERIFY(p->dialogs.boxes().isEmpty());
    }

    void identifierWithCommaIsRefused()
    {
        p->ui.Nome_Centralina->setText("Diga,Nord");
        FieldColours::setColour(p->ui.Nome_Centralina, FieldColours::Edited);

        // The comma is refused before anything is sent. The box keeps the text and its Edited
        // colour.
        op->imposta_nome();

        QVERIFY(p->scritto().isEmpty());
        QCOMPARE(p->ui.Nome_Centralina->text(), QString("Diga,Nord"));
        QCOMPARE(PaginaConfig::colore(p->ui.Nome_Centralina), FieldColours::Edited);
        QCOMPARE(p->dialogs.boxes().size(), 1);
        QVERIFY(p->dialogs.boxes()[0].text.contains("Identificativo"));
        QVERIFY(p->dialogs.boxes()[0].text.contains("virgola"));
    }

    void dateRead_data()
    {
        QTest::addColumn<int>("riga");
        QTest::addColumn<QByteArray>("risposta");
        QTest::addColumn<QStringList>("mostrati");
        // Day and month lose leading zeros, and hour and minute are padded to two digits: "9"
        // shows "09".
        QTest::newRow("clock: zeros dropped, hours padded")
            << int(Orologio) << QByteArray("05,03,2024,9,5,")
            << QStringList{"5", "3", "2024", "09", "05"};
        QTest::newRow("clock: blanks around numbers")
            << int(Orologio) << QByteArray(" 31, 12 ,1999, 23 ,59,")
            << QStringList{"31", "12", "1999", "23", "59"};
        // The start reply has six fields, and only the first five are shown.
        QTest::newRow("start date: sixth field dropped")
            << int(Start) << QByteArray("1,1,2000,00,00,7,")
            << QStringList{"1", "1", "2000", "00", "00"};
        // An hour that is no number is shown as received, without padding.
        QTest::newRow("hour that is no number shown as received")
            << int(Start) << QByteArray("12,6,2025,x1,30,0,")
            << QStringList{"12", "6", "2025", "x1", "30"};
    }
    void dateRead()
    {
        QFETCH(int, riga);
        QFETCH(QByteArray, risposta);
        QFETCH(QStringList, mostrati);
        p->port.replyTo(letteraLettura(riga) + ",", risposta);

        leggi(riga);

        QCOMPARE(p->scritto(), letteraLettura(riga) + ",");
        QCOMPARE(testi(riga), mostrati);
        verificaColore(riga, FieldColours::Confirmed);
        // The receive buffer is empty afterward, so the unused sixth field is consumed too.
        QVERIFY(p->link.BufferRicezione().isEmpty());
    }

    void identifierOutsideTheCodePageIsRefused_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("carattere");
        // Both characters are absent from the code page. The refusal quotes the field name and the
        // offending character.
        QTest::newRow("en dash") << QString::fromUtf8("POZZO\u20133")
                                 << QString::fromUtf8("\u2013");
        QTest::newRow("euro sign") << QString::fromUtf8("\u20ac100") << QString::fromUtf8("\u20ac");
    }
    void identifierOutsideTheCodePageIsRefused()
    {
        QFETCH(QString, nome);
        QFETCH(QString, carattere);
        p->ui.Nome_Centralina->setText(nome);
        // This test goes through the button click rather than the direct call.
        p->ui.imposta_nome->click();
        QVERIFY(p->scritto().isEmpty());
        QCOMPARE(p->dialogs.boxes().size(), 1);
        QVERIFY2(p->dialogs.boxes()[0].text.contains("\"Identificativo\""),
                 qPrintable(p->dialogs.boxes()[0].text));
        QVERIFY(p->dialogs.boxes()[0].text.contains(carattere));
    }

    void aLongGarbledIdentifierRaisesTheLimitOnlyWhileShown()
    {
        QLineEdit* nome = p->ui.Nome_Centralina;
        const int limite = nome->maxLength();
        // The reply is 20 characters longer than the box's limit.
        const QByteArray lungo(limite + 20, 'x');
        p->port.replyTo("Q", lungo + ",");
        p->ui.leggi_nome->click();
        // The whole reply is shown, so the limit is raised while it is displayed.
        QCOMPARE(nome->text(), QString(lungo)); // shown whole
        // The user edits it: the box takes its own limit back.
        nome->setFocus();
        QTest::keyClick(nome, Qt::Key_End);
        QTest::keyClick(nome, Qt::Key_Backspace);
        // After one edit the box takes its own maxLength back, and Qt cuts the text to fit.
        QCOMPARE(nome->maxLength(), limite);
        QVERIFY(nome->text().size() <= limite);
    }

    void silentLoggerCostsOneTimeoutNotOnePerField_data() { righe_data(); }
    void silentLoggerCostsOneTimeoutNotOnePerField()
    {
        QFETCH(int, riga);
        const double inizio = p->clock.now();

        leggi(riga);

        // With no reply, day, month and year show "0", and hour and minute show "%%".
        QCOMPARE(testi(riga), (QStringList{"0", "0", "0", "%%", "%%"}));
        // What a time-out shows is no date of the logger's: still to read.
        verificaColore(riga, FieldColours::ToRead);
        // A read costs one time-out in total rather than one per field, so it takes less than two
        // TimeoutRisposta.
        QVERIFY(p->clock.now() - inizio < 2 * Modulo1::TimeoutRisposta);
    }

    void dateWriteSendsBoxesAsTypedThenReadsBack_data()
    {
        QTest::addColumn<int>("riga");
        QTest::addColumn<QStringList>("digitati");
        QTest::addColumn<QByteArray>("parametri");
        const QStringList tipico{"5", "3", "2024", "14", "07"};
        for (int riga : {int(Orologio), int(Start)}) {
            const char* r = riga == Orologio ? "clock" : "start";
            // The year is sent as years since 1900 with a leading blank: 2024 - 1900 = 124, giving
            // " 124", and 1900 gives " 0".
            QTest::addRow("%s: year as years since 1900", r)
                << riga << tipico << QByteArray("5,3, 124,14,07,");
            // An empty year counts as 0 and is sent as -1900, with no blank before the minus.
            QTest::addRow("%s: empty year", r)
                << riga << QStringList{"5", "3", "", "14", "07"} << QByteArray("5,3,-1900,14,07,");
            // Only the hour and minute are range-checked, so day 45 and month 13 go out unchanged.
            QTest::addRow("%s: day and month not tested", r)
                << riga << QStringList{"45", "13", "2024", "7", "0"}
                << QByteArray("45,13, 124,7,0,");
            // "ab" passes the range check as 0 but is sent as typed.
            QTest::addRow("%s: letters in the hour count as 0", r)
                << riga << QStringList{"1", "2", "2025", "ab", "59"}
                << QByteArray("1,2, 125,ab,59,");
            // Blanks in day and month are sent as typed. 23 and 59 are the upper bounds and are
            // accepted.
            QTest::addRow("%s: bounds included", r)
                << riga << QStringList{" 1", "1 ", "1900", "23", "59"}
                << QByteArray(" 1,1 , 0,23,59,");
        }
    }
    void dateWriteSendsBoxesAsTypedThenReadsBack()
    {
        QFETCH(int, riga);
        QFETCH(QStringList, digitati);
        QFETCH(QByteArray, parametri);
        riempi(riga, digitati);
        p->port.replyTo(letteraLettura(riga) + ",", "5,3,2024,7,0,0,");

        scrivi(riga);

        QCOMPARE(p->scritto(), letteraScrittura(riga) + parametri + letteraLettura(riga) + ",");
        // After a write the boxes show the read-back, not what was typed.
        QCOMPARE(testi(riga), (QStringList{"5", "3", "2024", "07", "00"}));
        verificaColore(riga, FieldColours::Confirmed);
        QVERIFY(p->dialogs.boxes().isEmpty());
        // A successful write makes no beep.
        QCOMPARE(p->dialogs.beeps(), 0);
    }

    void dateWriteWithBadTimeIsRefused_data()
    {
        QTest::addColumn<int>("riga");
        QTest::addColumn<QString>("ore");
        QTest::addColumn<QString>("minuti");
        for (int riga : {int(Orologio), int(Start)}) {
            const char* r = riga == Orologio ? "clock" : "start";
            // The accepted ranges are hour 0..23 and minute 0..59. Each row steps one past a
            // bound.
            QTest::addRow("%s: hour 24", r) << riga << "24"
                                            << "00";
            QTest::addRow("%s: hour -1", r) << riga << "-1"
                                            << "00";
            QTest::addRow("%s: minute 60", r) << riga << "12"
                                              << "60";
            QTest::addRow("%s: minute -1", r) << riga << "12"
                                              << "-1";
        }
    }
    void dateWriteWithBadTimeIsRefused()
    {
        QFETCH(int, riga);
        QFETCH(QString, ore);
        QFETCH(QString, minuti);
        const QStringList digitati{"5", "3", "2024", ore, minuti};
        riempi(riga, digitati);

        scrivi(riga);

        verificaRifiuto(riga, digitati);
        const ScriptedDialogs::Box& box = p->dialogs.boxes()[0];
        // The exact text ends with a blank. The refusal also beeps once.
        QCOMPARE(box.text, QString("Controlla i dati inseriti! "));
        QCOMPARE(box.title, QString("Attenzione!!"));
        QCOMPARE(box.icon, Dialogs::Icon::Information);
        QCOMPARE(p->dialogs.beeps(), 1);
    }

    void dateWriteWithCommaIsRefusedNamingTheBox_data()
    {
        QTest::addColumn<int>("riga");
        QTest::addColumn<int>("campo");
        QTest::addColumn<QString>("nome");
        // The refusal names the box and its row, for example "\"Giorno\" della Data Attuale".
        const QStringList nomi{"Giorno", "Mese", "Anno", "Ore", "Min"};
        for (int riga : {int(Orologio), int(Start)})
            for (int campo = 0; campo < nomi.size(); ++campo)
                QTest::addRow("%s: %s", riga == Orologio ? "clock" : "start",
                              qPrintable(nomi[campo]))
                    << riga << campo
                    << QString("\"%1\" %2")
                           .arg(nomi[campo],
                                riga == Orologio ? "della Data Attuale" : "della Data Start");
    }
    void dateWriteWithCommaIsRefusedNamingTheBox()
    {
        QFETCH(int, riga);
        QFETCH(int, campo);
        QFETCH(QString, nome);
        QStringList digitati{"5", "3", "2024", "14", "07"};
        // A comma in any one field refuses the whole write.
        digitati[campo] = "1,2";
        riempi(riga, digitati);

        scrivi(riga);

        verificaRifiuto(riga, digitati);
        QVERIFY2(p->dialogs.boxes()[0].text.contains(nome), qPrintable(p->dialogs.boxes()[0].text));
    }

    void measureNowSendsFixedStartDate()
    {
        // The date boxes are not sent, so whatever they hold does not matter.
        riempi(Start, {"x,y", "", "1,", "10", "30"});
        p->port.replyTo("Y,", "1,1,2000,00,00,0,");

        op->Subito();

        // Subito always writes the same start date, with year 2000 sent as 100, then reads it back
        // with "Y,".
        QCOMPARE(p->scritto(), QByteArray("y1,1,100,00,00,Y,"));
        QCOMPARE(testi(Start), (QStringList{"1", "1", "2000", "00", "00"}));
        verificaColore(Start, FieldColours::Confirmed);
        QVERIFY(p->dialogs.boxes().isEmpty());
    }

    void measureNowRefusesBadStartTime()
    {
        // Subito still range-checks the start time in the boxes, so hour 25 refuses it.
        riempi(Start, {"1", "1", "2024", "25", "00"});

        op->Subito();

        QVERIFY(p->scritto().isEmpty());
        verificaColore(Start, FieldColours::Edited);
        QCOMPARE(p->dialogs.boxes().size(), 1);
        QCOMPARE(p->dialogs.boxes()[0].text, QString("Controlla i dati inseriti! "));
        QCOMPARE(p->dialogs.beeps(), 1);
    }

    void typingMarksEachBoxEdited_data()
    {
        QTest::addColumn<QString>("casella");
        for (const char* nome :
             {"Nome_Centralina", "data_0", "data_1", "data_2", "data_3", "data_4", "data_allarme_0",
              "data_allarme_1", "data_allarme_2", "data_allarme_3", "data_allarme_4"})
            QTest::newRow(nome) << nome;
    }
    void typingMarksEachBoxEdited()
    {
        QFETCH(QString, casella);
        auto* box = p->finestra.findChild<QLineEdit*>(casella);
        QVERIFY(box);
        FieldColours::setColour(box, FieldColours::Confirmed);
        // Moving the cursor does not count as an edit. Deleting a character does.
        QTest::keyClick(box, Qt::Key_Right);
        QCOMPARE(PaginaConfig::colore(box), FieldColours::Confirmed);
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(PaginaConfig::colore(box), FieldColours::Edited);
        FieldColours::setColour(box, FieldColours::Confirmed);
        // Typing marks a Confirmed box as Edited again.
        PaginaConfig::digita(box, "7");
        QCOMPARE(PaginaConfig::colore(box), FieldColours::Edited);
    }

    void buttonsRunTheirOperations()
    {
        p->port.replyTo("Q", "N1,");
        p->ui.leggi_nome->click();
        QCOMPARE(p->ui.Nome_Centralina->text(), QString("N1"));
        // The writes are cleared so only Subito's bytes are checked.
        p->port.clearWrites();
        p->ui.Subito->click();
        // Subito's read-back "Y," is unscripted here, so only the start of the written bytes is
        // compared.
        QVERIFY(p->scritto().startsWith("y1,1,100,00,00,"));
    }
};

// Each test class builds into its own executable with its own main.
QTEST_MAIN(TestIdentitaData)
#include "test_identitadata.moc"
