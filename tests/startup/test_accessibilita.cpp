/*
 * Checks each window as the desktop's accessibility interface presents it. The data function lists
 * window names, crea builds each window (a null result means the form1 member), and difetti walks
 * every child widget and collects one line per problem, which the test joins into its failure
 * message. Labels must be heard as their visible plain text, table cells as their item text, and
 * editable or read-only boxes must have a non-empty name. The fake link, temporary folder,
 * advanced functions, main window and helper widgets are members shared by every row and passed to
 * the windows' constructors.
 */
#include "FakeLink.h"
#include "FakeServizioFtp.h"
#include "about/About.h"
#include "common/FunzioniAvanzate.h"
#include "config/Allarmi_An.h"
#include "config/Sensori_An.h"
#include "download/DatiRimanenti.h"
#include "download/ProprietaSensori.h"
#include "live/Grafici.h"
#include "live/GrigliaMisure.h"
#include "live/MisCont.h"
#include "live/TabellaGrafico.h"
#include "monitor/Traffico.h"
#include "remote/Modem.h"
#include "remote/ModemTCP.h"
#include "snapshot/Avanzamento.h"
#include "snapshot/FinestraConfronto.h"
#include "snapshot/FinestraRipristino.h"
#include "startup/Form1.h"
#include "startup/Form2.h"
#include "startup/Ini.h"
#include "startup/ui_Form1.h"

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>
#include <QtTest>

#include <memory>

// Every window as a screen reader or a test robot meets it through the
// desktop's accessibility interface: a label is heard with the text it
// shows (a fixed name would hide a changing status), and every box the
// user types into or reads from has a name.
class TestAccessibilita : public QObject
{
    Q_OBJECT

    FakeLink f;
    // Declared before funzioni and form1 because members initialise in declaration order and both
    // take this folder's path.
    QTemporaryDir cartella;
    FunzioniAvanzate funzioni{cartella.path()};
    Form1 form1{f.link, f.dialogs, funzioni, cartella.path()};
    TabellaGrafico tabella;
    GrigliaMisure griglia;
    ProprietaSensori proprieta;
    QWidget dialogo;
    FakeServizioFtp ftp;

    // A widget with no accessible interface gives an empty name.
    static QString nome(QWidget* w)
    {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        return iface ? iface->text(QAccessible::Name) : QString();
    }

    // Rich text, or AutoText that looks rich, is turned into plain text first. Then every '&' is
    // removed, so "&Salva" compares as "Salva".
    static QString testoVisto(const QLabel* label)
    {
        QString testo = label->text();
        if (label->textFormat() == Qt::RichText ||
            (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(testo))) {
            QTextDocument doc;
            doc.setHtml(testo);
            testo = doc.toPlainText();
        }
        return testo.remove(QLatin1Char('&'));
    }

    // The cells of a grid whose text an assistive tool does not hear.
    static QStringList celleMute(QTableWidget* tabella)
    {
        QStringList mute;
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(tabella);
        QAccessibleTableInterface* griglia = iface ? iface->tableInterface() : nullptr;
        // A grid without a table interface gives one problem for the whole grid, and its cells are
        // not checked.
        if (!griglia)
            return {tabella->objectName() + ": a grid not readable as a table"};
        for (int r = 0; r < tabella->rowCount(); ++r)
            for (int c = 0; c < tabella->columnCount(); ++c) {
                // A cell with no item counts as empty text, so its accessible name must be empty
                // too.
                const QString testo = tabella->item(r, c) ? tabella->item(r, c)->text() : QString();
                QAccessibleInterface* cella = griglia->cellAt(r, c);
                if (!cella || cella->text(QAccessible::Name) != testo)
                    mute << QStringLiteral("%1: cell %2,%3 not heard as \"%4\"")
                                .arg(tabella->objectName())
                                .arg(r)
                                .arg(c)
                                .arg(testo);
            }
        return mute;
    }

    // A comparison's rows: one equal, one differing, one channel on one side only.
    static QList<Differenze::Riga> righeConfronto()
    {
        // The group indices 0, 3 and 7 all fall within the eight titles crea passes. The absent
        // row has its fourth field false and no file value.
        Differenze::Riga uguale{"Nome_Centralina", 0, true, true, "DIGA 04", "DIGA 04"};
        Differenze::Riga diversa{"conversione_1", 3, true, true, "030", "045"};
        Differenze::Riga assente{"Sensori_An.CA_20", 7, true, false, "0.5", QString()};
        return {uguale, diversa, assente};
    }

    // What an assistive tool gets wrong in this window, one line per control.
    static QStringList difetti(QWidget* finestra)
    {
        QStringList trovati;
        for (QWidget* w : finestra->findChildren<QWidget*>()) {
            const QString chi = w->objectName();
            if (auto* label = qobject_cast<QLabel*>(w)) {
                // Empty labels are skipped, since no text is shown to compare with.
                if (!label->text().isEmpty() && nome(label) != testoVisto(label))
                    trovati << chi + ": heard as \"" + nome(label) + "\", shows \"" +
                                   label->text() + '"';
            } else if (auto* tabella = qobject_cast<QTableWidget*>(w)) {
                trovati << celleMute(tabella);
            } else if (qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) ||
                       qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                       qobject_cast<QAbstractSpinBox*>(w)) {
                // Widgets whose names start with "qt_" are Qt's internal sub-widgets and are not
                // checked.
                if (!chi.startsWith(QLatin1String("qt_")) && nome(w).trimmed().isEmpty())
                    trovati << chi + ": a box without a name";
            }
        }
        return trovati;
    }

    std::unique_ptr<QWidget> crea(const QString& quale)
    {
        // The main window's four MUX boxes, shared by the sensor and alarm windows.
        const FinestraCanali::CaselleMux mux{form1.ui.MUX_0, form1.ui.MUX_1, form1.ui.MUX_2,
                                             form1.ui.MUX_3};
        if (quale == "Form2")
            return std::make_unique<Form2>(f.link, f.dialogs, funzioni, form1, cartella.path());
        if (quale == "Ini")
            return std::make_unique<Ini>(form1, f.clock);
        if (quale == "About")
            return std::make_unique<About>();
        if (quale == "MisCont")
            return std::make_unique<MisCont>(f.link, f.dialogs, tabella);
        if (quale == "Grafici")
            return std::make_unique<Grafici>(tabella, &griglia);
        if (quale == "Sensori_An")
            return std::make_unique<Sensori_An>(mux, &form1, f.link, f.dialogs, proprieta);
        if (quale == "Allarmi_An")
            return std::make_unique<Allarmi_An>(mux, &form1, f.link, f.dialogs);
        if (quale == "Traffico")
            return std::make_unique<Traffico>(f.link.traffico(), f.dialogs, funzioni);
        if (quale == "FinestraConfronto")
            return std::make_unique<FinestraConfronto>("/tmp/DIGA.vkc", righeConfronto(),
                                                       QStringList(8, "Gruppo"));
        if (quale == "FinestraRipristino") {
            // mid(1) leaves out the equal row, and one outcome is filled in so the outcome column
            // has text to check.
            auto finestra = std::make_unique<FinestraRipristino>(
                "/tmp/DIGA.vkc", righeConfronto().mid(1), QStringList(8, "Gruppo"),
                QList<FinestraRipristino::Scelta>{{3, "Tempi di acquisizione", false},
                                                  {5, "Numero dei canali", true}});
            finestra->mostraEsito(0, "ripristinata", true);
            return finestra;
        }
        if (quale == "Avanzamento") {
            auto finestra = std::make_unique<Avanzamento>("Salva configurazione");
            // A step is set so the progress label has text to be heard.
            finestra->passo(2, "Lettura: la data start");
            return finestra;
        }
        if (quale == "DatiRimanenti")
            return std::make_unique<DatiRimanenti>(f.link, f.dialogs, funzioni, tabella,
                                                   cartella.path(), [] { return QDateTime(); });
        if (quale == "Modem")
            return std::make_unique<Modem>(f.link, f.dialogs, form1, dialogo, cartella.path());
        if (quale == "ModemTCP")
            return std::make_unique<ModemTCP>(f.link, f.dialogs, form1, dialogo, ftp,
                                              cartella.path());
        // Names not listed here, "Form1" among them, give null, and the test then checks the form1
        // member.
        return nullptr;
    }

private slots:
    void everyWindowIsReadable_data()
    {
        QTest::addColumn<QString>("finestra");
        for (const char* w : {"Form1", "Form2", "Ini", "About", "MisCont", "Grafici", "Sensori_An",
                              "Allarmi_An", "DatiRimanenti", "Traffico", "Modem", "ModemTCP",
                              "FinestraConfronto", "FinestraRipristino", "Avanzamento"})
            QTest::newRow(w) << QString::fromLatin1(w);
    }

    void everyWindowIsReadable()
    {
        QFETCH(QString, finestra);
        std::unique_ptr<QWidget> creata = crea(finestra);
        QWidget* w = creata ? creata.get() : &form1;
        // The window is owned by its unique_ptr or by this class, so deleting it on close would
        // delete it a second time.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        const QStringList trovati = difetti(w);
        QVERIFY2(trovati.isEmpty(), qPrintable(trovati.join('\n')));
    }
};

QTEST_MAIN(TestAccessibilita)
#include "test_accessibilita.moc"
