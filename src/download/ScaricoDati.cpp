/*
 * Downloads the logger's memory into a dated file for sensors or temperatures. Each button builds
 * a Genere with the file type, the command letter and the text shown while waiting. scarica checks
 * the identifier and opens the destination before sending the command. It then lets LetturaMemoria
 * read the dump, with callbacks that convert each reading, decide on the event field and show the
 * percentage. A complete dump replaces the destination. An interrupted one, or one whose
 * destination cannot be written, is saved to a separate file when possible, and
 * segnalaInterruzione tells the user.
 */
#include "download/ScaricoDati.h"

#include "common/Dialogs.h"
#include "common/FieldColours.h"
#include "common/TextForms.h"
#include "download/DataFileWriter.h"
#include "download/FileDestinazione.h"
#include "download/LetturaMemoria.h"
#include "download/ProprietaSensori.h"
#include "download/ReadingConversions.h"
#include "link/Modulo1.h"
#include "link/SerialPort.h"
#include "startup/ui_Form1.h"

#include <array>

namespace {

// Chunk size of the port's reads during a dump.
constexpr int BloccoRicezione = 30000;

// Model code of the 16-bit analog logger and of the vibrating-wire one.
constexpr int ModelloAnalogico = 0;
// Values of the link's ModelloDatalogger tested in converti and descrizione.
constexpr int ModelloCordaVibrante = 1;

// Backgrounds of the file name box: Giallo while the dump runs, Verde once it is recorded.
const QColor Verde = FieldColours::fromBgr(0x0000C000);
const QColor Giallo = FieldColours::fromBgr(0x0000FFFF);

} // namespace

ScaricoDati::ScaricoDati(Ui::Form1& ui, Modulo1& link, Dialogs& dialogs,
                         ProprietaSensori& proprieta, QObject* parent)
    : QObject(parent), m_ui(ui), m_link(link), m_dialogs(dialogs), m_proprieta(proprieta),
      m_adesso([] { return QDateTime::currentDateTime(); })
{
    connect(m_ui.Acquisisci, &QPushButton::clicked, this, &ScaricoDati::Acquisisci);
    connect(m_ui.Acquisisci_Temp, &QPushButton::clicked, this, &ScaricoDati::Acquisisci_Temp);
    // Pressed while the dump is read: the reading stops at once and the
    // complete records are kept as for a broken line.
    connect(m_ui.AnnullaScarico, &QPushButton::clicked, this,
            [this] { m_link.guardia().annulla(); });
}

void ScaricoDati::Acquisisci()
{
    scarica({DataFileLayout::Tipo::Sensori, QStringLiteral("A"), QStringLiteral("Attendi..")});
}

void ScaricoDati::Acquisisci_Temp()
{
    scarica(
        {DataFileLayout::Tipo::Temperature, QStringLiteral("a"), QStringLiteral("Wait Please")});
}

QString ScaricoDati::converti(const Genere& genere, const QString& risposta) const
{
    if (genere.tipo == DataFileLayout::Tipo::Temperature)
        return ReadingConversions::temperatura(risposta);
    // Every model other than the vibrating-wire one is converted as analog.
    if (m_link.ModelloDatalogger != ModelloCordaVibrante)
        return ReadingConversions::analogico(risposta);
    // The option in force when the reading arrives decides its unit.
    return m_ui.TipoF_0->isChecked() ? ReadingConversions::frequenza(risposta)
                                     : ReadingConversions::digits(risposta);
}

bool ScaricoDati::conEventi(const Genere& genere) const
{
    return genere.tipo == DataFileLayout::Tipo::Sensori && m_ui.PLUVIOMETRO->isChecked();
}

QStringList ScaricoDati::descrizione(const Genere& genere) const
{
    if (genere.tipo == DataFileLayout::Tipo::Temperature)
        return {};
    // Only the analog model lists its channels; the other models get a single unit line.
    if (m_link.ModelloDatalogger != ModelloAnalogico)
        return {DataFileLayout::rigaUnita(m_ui.TipoF_0->isChecked())};
    // The four multiplexer counts come from the MUX boxes, then DataFileLayout caps each at 16.
    const std::array<int, 4> mux{
        int(TextForms::value(m_ui.MUX_0->text())), int(TextForms::value(m_ui.MUX_1->text())),
        int(TextForms::value(m_ui.MUX_2->text())), int(TextForms::value(m_ui.MUX_3->text()))};
    return DataFileLayout::righeCanali(mux, m_proprieta);
}

void ScaricoDati::scarica(const Genere& genere)
{
    const GuardiaOperazioni::Operazione operazione(m_link.guardia());
    if (!operazione)
        return;
    QLineEdit* nomeFile = m_ui.Nome_File_Dati;
    FieldColours::setBackground(nomeFile, Giallo);

    const QString identificatore = m_ui.Nome_Centralina->text();
    const QString nome = DataFileLayout::nomeFile(identificatore, m_adesso().date(), genere.tipo);
    const QString cartella = m_ui.Dir1->text();
    const QString percorso = DataFileLayout::percorso(cartella, nome);
    // The full path is shown first, so the refusal message quotes it.
    nomeFile->setText(percorso);

    // Nothing is sent to the logger unless the file can be created.
    if (!DataFileLayout::identificatoreValido(identificatore)) {
        m_dialogs.message(QStringLiteral("Attenzione"), QStringLiteral("Nome ") + nomeFile->text() +
                                                            QStringLiteral(" non valido"));
        nomeFile->clear();
        return;
    }
    FileDestinazione destinazione(percorso);
    // A blank folder is refused even when the destination would open.
    if (cartella.trimmed().isEmpty() || !destinazione.apri()) {
        m_dialogs.message(QStringLiteral("Attenzione"),
                          QStringLiteral("Dispositivo non presente!"));
        return;
    }

    SerialPort& porta = m_link.porta();
    // The port's read size is enlarged only on the serial line and restored after the dump.
    const int bloccoPrecedente = porta.inputLen();
    if (!m_link.ModoTCP)
        porta.setInputLen(BloccoRicezione);
    m_link.Invia_Comando(genere.comando, QString());
    nomeFile->setText(genere.attesa);

    m_ui.AnnullaScarico->setEnabled(true);
    LetturaMemoria lettura(m_link);
    const LetturaMemoria::Esito esito = lettura.leggi(
        [&](const QString& r) { return converti(genere, r); }, [&] { return conEventi(genere); },
        [&](int percento) {
            m_ui.Text1->setText(TextForms::signedText(percento) + QStringLiteral(" %"));
        });
    m_ui.AnnullaScarico->setEnabled(false);
    // Read right after the dump, before the port's read size is restored.
    const bool annullato = m_link.guardia().annullata();
    if (!m_link.ModoTCP)
        porta.setInputLen(bloccoPrecedente);

    if (esito.interrotto) {
        QString salvato;
        if (esito.contiRicevuti) {
            // The header counts the records actually saved, not the number announced, so it
            // matches the lines below it.
            const QStringList testata =
                DataFileLayout::testata(genere.tipo, m_adesso(), esito.canali,
                                        esito.registrazioni.size(), descrizione(genere));
            const bool eventi = conEventi(genere);
            salvato = destinazione.salvaAParte(etichettaInterrotto(), [&](QIODevice& out) {
                return DataFileWriter::scrivi(out, testata, esito.registrazioni, genere.tipo,
                                              eventi);
            });
        } else {
            // With no counts received nothing is saved and the destination is dropped.
            destinazione.annulla();
        }
        segnalaInterruzione(salvato, esito.registrazioni.size(), esito.record, esito.contiRicevuti,
                            annullato);
        // The rest of a cancelled dump may still be on its way: what came
        // while the message was read is dropped.
        if (annullato)
            m_link.Svuota_Buffer();
        // The box shows the separate file's path, or nothing if none was saved.
        nomeFile->setText(salvato);
        FieldColours::setColour(nomeFile, FieldColours::ToRead);
        return;
    }

    m_dialogs.beep();
    nomeFile->setText(QStringLiteral("Check Dati: OK"));
    // A complete dump's header uses the announced record count.
    const QStringList testata = DataFileLayout::testata(genere.tipo, m_adesso(), esito.canali,
                                                        esito.record, descrizione(genere));
    const bool eventi = conEventi(genere);
    const FileDestinazione::Scrittura scrivi = [&](QIODevice& out) {
        return DataFileWriter::scrivi(out, testata, esito.registrazioni, genere.tipo, eventi);
    };
    if (!destinazione.completa(scrivi)) {
        // The destination could not be replaced (held by another program,
        // disk full): the data must not be lost with it.
        const QString errore = destinazione.errore();
        // The same writer is reused for the separate file, and its path, if any, goes into the
        // message.
        const QString salvato = destinazione.salvaAParte(etichettaInterrotto(), scrivi);
        m_dialogs.message(QStringLiteral("Attenzione"),
                          QStringLiteral("Impossibile scrivere il file ") + percorso +
                              QStringLiteral(" (") + errore + QStringLiteral(").") +
                              (salvato.isEmpty()
                                   ? QStringLiteral(" Nessun dato salvato.")
                                   : QStringLiteral(" Dati salvati nel file ") + salvato + u'.'),
                          Dialogs::Icon::Warning);
        nomeFile->setText(salvato);
        FieldColours::setColour(nomeFile, FieldColours::ToRead);
        return;
    }

    m_dialogs.beep();
    nomeFile->setText(QStringLiteral("Check Dati 3: OK"));
    FieldColours::setBackground(nomeFile, Verde);
    // The box then returns to the bare file name, and both download buttons are enabled again.
    nomeFile->setText(QStringLiteral("Registrazione eseguita"));
    m_dialogs.beep();
    m_ui.Acquisisci->setEnabled(true);
    m_ui.Acquisisci_Temp->setEnabled(true);
    m_link.Attendi(100);
    nomeFile->setText(nome);
}

void ScaricoDati::segnalaInterruzione(const QString& salvato, qint64 salvate, qint64 annunciate,
                                      bool contiRicevuti, bool annullato)
{
    QString testo;
    // The cause is chosen in order: cancel first, then a broken link, otherwise no reply.
    if (annullato) {
        testo = QStringLiteral("Scaricamento interrotto: annullato dall'utente.");
    } else if (m_link.ErroreLink()) {
        testo = QStringLiteral("Scaricamento interrotto.\n") + m_link.TestoLinkPerso();
        // The link is told that its loss has now been reported.
        m_link.LinkPersoSegnalato();
    } else {
        testo = QStringLiteral("Scaricamento interrotto: il datalogger non risponde.");
    }
    // E.g. 120 records saved of 150 announced gives "Salvate 120 registrazioni su 150" followed by
    // the file.
    if (!contiRicevuti)
        testo += QStringLiteral("\nNessun dato salvato.");
    else if (salvato.isEmpty())
        testo += QStringLiteral("\nImpossibile salvare le %1 registrazioni ricevute su %2.")
                     .arg(salvate)
                     .arg(annunciate);
    else
        testo += QStringLiteral("\nSalvate %1 registrazioni su %2 nel file %3.")
                     .arg(salvate)
                     .arg(annunciate)
                     .arg(salvato);
    m_dialogs.message(QStringLiteral("Attenzione"), testo, Dialogs::Icon::Warning);
}
