/*
 * Each test gets a fresh fake link and an empty temporary folder, then start() builds the switch
 * and both forms over that folder, so what opzioni.ini holds before start() is what the switch
 * reads. The checks compare the switch state with the visibility of a fixed list of controls and
 * the menu entry's check mark, read the file back after the entry is triggered, and count the
 * dialog boxes raised. cleanup() destroys the objects in the reverse of their construction order,
 * so the forms go before the switch they were given.
 */
#include "FakeLink.h"
#include "common/FunzioniAvanzate.h"
#include "startup/Form1.h"
#include "startup/Form2.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The advanced-functions switch: opzioni.ini at start, the menu entry, and
// the hidden controls of the main window and the connection dialog.
class TestFunzioniAvanzate : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeLink> f;
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<FunzioniAvanzate> funzioni;
    std::unique_ptr<Form1> form1;
    std::unique_ptr<Form2> form2;

    // The file lives in the per-test folder, so no test sees another test's options.
    QString optionsPath() const { return folder->filePath("opzioni.ini"); }

    void writeOptions(const QByteArray& bytes)
    {
        QFile file(optionsPath());
        // A failed QVERIFY here is recorded but only returns from this helper, not from the
        // calling test.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray readOptions() const
    {
        QFile file(optionsPath());
        // A missing file gives a distinct value, so a QCOMPARE against expected content fails with
        // a readable difference.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    void start()
    {
        // The switch must exist first because both forms take it, and Form2 also takes the built
        // Form1.
        funzioni = std::make_unique<FunzioniAvanzate>(folder->path());
        form1 = std::make_unique<Form1>(f->link, f->dialogs, *funzioni, folder->path());
        form2 = std::make_unique<Form2>(f->link, f->dialogs, *funzioni, *form1, folder->path());
    }

    QList<QWidget*> governed() const
    {
        const Ui::Form1& u1 = form1->ui;
        const Ui::Form2& u2 = form2->ui;
        // Fifteen controls, eleven in the main window and four in the connection dialog.
        return {u1.FrameProssima,   u1.FrameWeb,       u1.cmdScaricaRimanenti,
                u1.Grafico,         u1.Backup,         u1.CONTAIMP,
                u1.Text2,           u1.registradasolo, u1.parameters_1,
                u1.lblparameters_1, u1.Immediata,      u2.GSM,
                u2.chkTCP,          u2.Command3,       u2.No_conn};
    }

    void verifyShown(bool shown) const
    {
        // isHidden is used rather than isVisible because the forms are never shown, so isVisible
        // would be false for every widget; the object name identifies the failing one.
        for (QWidget* w : governed())
            QVERIFY2(w->isHidden() != shown, qPrintable(w->objectName()));
        QCOMPARE(form1->ui.FUNZIONI_AVANZATE->isChecked(), shown);
    }

private slots:
    void init()
    {
        f = std::make_unique<FakeLink>();
        // Replacing the pointer deletes the previous test's folder and its contents.
        folder = std::make_unique<QTemporaryDir>();
    }

    void cleanup()
    {
        // The forms are reset before the switch because they were constructed with it.
        form2.reset();
        form1.reset();
        funzioni.reset();
    }

    void optionsFileAtStart_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("on");
        // This marker row means no file is written at all.
        QTest::newRow("no file") << QByteArray("<none>") << false;
        QTest::newRow("the line with CR LF") << QByteArray("FunzioniAvanzate=1\r\n") << true;
        QTest::newRow("the line without an end") << QByteArray("FunzioniAvanzate=1") << true;
        QTest::newRow("among other lines") << QByteArray("x=2\r\nFunzioniAvanzate=1\r\n") << true;
        QTest::newRow("switched off") << QByteArray("FunzioniAvanzate=0\r\n") << false;
        // The value and key must match exactly: 11 and a lower-case key both leave the switch off.
        QTest::newRow("another value") << QByteArray("FunzioniAvanzate=11\r\n") << false;
        QTest::newRow("other case") << QByteArray("funzioniavanzate=1\r\n") << false;
        QTest::newRow("empty file") << QByteArray() << false;
        // The explicit length keeps the bytes after the embedded zero byte.
        QTest::newRow("garbage") << QByteArray("\xff\x00\x01=1\r\n", 7) << false;
    }

    void optionsFileAtStart()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, on);
        if (content != "<none>")
            writeOptions(content);
        start();
        QCOMPARE(funzioni->attive(), on);
        verifyShown(on);
        // No row raises a dialog at start, including an unreadable file.
        QVERIFY(f->dialogs.boxes().isEmpty());
    }

    void menuEntryShowsAndHidesAllAndRewritesTheFile()
    {
        start();
        verifyShown(false);

        form1->ui.FUNZIONI_AVANZATE->trigger();
        verifyShown(true);
        // The file is rewritten as a single CR LF line, replacing what was there.
        QCOMPARE(readOptions(), QByteArray("FunzioniAvanzate=1\r\n"));
        // A new switch reading the same folder sees the saved state.
        QVERIFY(FunzioniAvanzate(folder->path()).attive()); // the next start

        form1->ui.FUNZIONI_AVANZATE->trigger();
        verifyShown(false);
        QCOMPARE(readOptions(), QByteArray("FunzioniAvanzate=0\r\n"));
        QVERIFY(f->dialogs.boxes().isEmpty());
    }

    // A file that cannot be written: the switch still works for this session
    // and the user is told it will not be remembered.
    void unwritableFileIsReported()
    {
        start();
        // Done after start(), so the switch read no file; writing then fails because a directory
        // has the file's name.
        QVERIFY(QDir(folder->path()).mkdir("opzioni.ini")); // a folder in the file's place
        form1->ui.FUNZIONI_AVANZATE->trigger();
        // The change applies for this session even though saving failed.
        verifyShown(true);
        QCOMPARE(f->dialogs.boxes().size(), 1);
        const ScriptedDialogs::Box& box = f->dialogs.boxes().first();
        QCOMPARE(box.title, QString("Attenzione"));
        QVERIFY(box.text.contains("opzioni.ini"));
        QCOMPARE(box.icon, Dialogs::Icon::Warning);
    }
};

QTEST_MAIN(TestFunzioniAvanzate)
#include "test_funzioniavanzate.moc"
