/*
 * Fetches one file over FTP with libcurl on a worker thread. avvia builds and checks the URL,
 * turns the request into byte arrays and starts a QThread running esegui. The result comes back to
 * the object's own thread through a queued call to fine, which joins and deletes the thread and
 * then emits terminato. Cancelling sets a shared atomic flag that the progress callback reads, and
 * the write callback stops the transfer once one byte over the request's limit has arrived.
 * m_thread also serves as the busy flag, so one fetch runs at a time.
 */
#include "remote/ServizioFtpCurl.h"

#include <QThread>
#include <QUrl>

#include <curl/curl.h>

#include <mutex>

namespace {

// State shared by the two callbacks on the worker thread; annullato is the same flag that annulla
// sets.
struct Trasferimento
{
    QByteArray dati;
    qsizetype massimo = 0;
    std::shared_ptr<std::atomic_bool> annullato;
};

size_t scrivi(char* byte, size_t, size_t quanti, void* dati)
{
    auto* t = static_cast<Trasferimento*>(dati);
    // Appends only up to massimo bytes: with massimo at 101 and a 4096-byte chunk, 101 bytes are
    // kept and 0 is returned, which libcurl ends as a write error.
    t->dati.append(byte, qsizetype(std::min<size_t>(quanti, size_t(t->massimo - t->dati.size()))));
    // Enough to tell a file too large: the rest is not fetched.
    return t->dati.size() < t->massimo ? quanti : 0;
}

int progresso(void* dati, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    // A nonzero return makes libcurl abort with CURLE_ABORTED_BY_CALLBACK, so a cancel takes
    // effect at the next progress call.
    return static_cast<Trasferimento*>(dati)->annullato->load() ? 1 : 0;
}

ServizioFtp::Esito esegui(const QByteArray& url, const QByteArray& utente,
                          const QByteArray& password, long tempoMassimo, Trasferimento& t)
{
    ServizioFtp::Esito esito;
    CURL* curl = curl_easy_init();
    if (!curl) {
        esito.errore = QStringLiteral("libreria di trasferimento non disponibile");
        return esito;
    }
    char dettaglio[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(curl, CURLOPT_USERNAME, utente.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    // NOSIGNAL keeps libcurl from using signals for its time-outs, which matters on a worker
    // thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // The same limit bounds both reaching the site and the whole transfer.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, tempoMassimo);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, tempoMassimo);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, scrivi);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    // Progress calls are off by default; turning them on is what lets progresso see a cancel.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progresso);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, dettaglio);
    const CURLcode codice = curl_easy_perform(curl);
    curl_easy_cleanup(curl);

    // A write error with a full buffer is the callback's own stop, so it counts as success with
    // massimo bytes.
    if (codice == CURLE_OK || (codice == CURLE_WRITE_ERROR && t.dati.size() >= t.massimo)) {
        esito.riuscito = true;
        esito.dati = t.dati;
    } else if (codice == CURLE_ABORTED_BY_CALLBACK) {
        esito.errore = QStringLiteral("annullato dall'utente");
    } else if (codice == CURLE_OPERATION_TIMEDOUT) {
        esito.errore = QStringLiteral("il sito non ha risposto in %1 secondi").arg(tempoMassimo);
    } else {
        // The error buffer's detail is preferred; an empty buffer falls back to the code's generic
        // text.
        esito.errore = QString::fromUtf8(dettaglio[0] ? dettaglio : curl_easy_strerror(codice));
    }
    return esito;
}

} // namespace

ServizioFtpCurl::ServizioFtpCurl(QObject* parent) : ServizioFtp(parent)
{
    static std::once_flag unaVolta;
    // curl_global_init must run once per process before any handle; call_once keeps further
    // instances from repeating it.
    std::call_once(unaVolta, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

ServizioFtpCurl::~ServizioFtpCurl()
{
    if (!m_thread)
        return;
    // The flag stops the transfer at its next progress call, and the thread is then joined before
    // it is deleted.
    m_annullato->store(true);
    m_thread->wait();
    delete m_thread;
}

QString ServizioFtpCurl::url(const Richiesta& richiesta)
{
    QString sito = richiesta.sito.trimmed();
    if (sito.startsWith(QLatin1String("ftp://"), Qt::CaseInsensitive))
        sito = sito.mid(6);
    while (sito.endsWith(QLatin1Char('/')))
        sito.chop(1);
    QUrl url(QStringLiteral("ftp://") + sito, QUrl::StrictMode);
    // Only a host and a port: credentials or a path typed into the site are
    // refused rather than sent somewhere unexpected.
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() ||
        !url.path().isEmpty() || url.hasQuery() || url.hasFragment())
        return QString();
    // DecodedMode takes the path as plain text; FullyEncoded then percent-encodes characters such
    // as spaces, while "/" still splits segments.
    url.setPath(QLatin1Char('/') + richiesta.percorso, QUrl::DecodedMode);
    return url.toString(QUrl::FullyEncoded);
}

void ServizioFtpCurl::avvia(const Richiesta& richiesta)
{
    // While a fetch is running, a second request is ignored and no terminato follows for it.
    if (m_thread)
        return;
    const QString indirizzo = url(richiesta);
    if (indirizzo.isEmpty()) {
        Esito esito;
        esito.errore = QStringLiteral("il sito FTP della voce non è un nome di host valido (per "
                                      "esempio ftp.esempio.it oppure ftp.esempio.it:21)");
        // Emitted before avvia returns, as the note on terminato allows.
        emit terminato(esito);
        return;
    }
    m_annullato = std::make_shared<std::atomic_bool>(false);
    auto t = std::make_shared<Trasferimento>();
    // One byte over the limit is kept so the caller can tell a file that is too long.
    t->massimo = richiesta.limite + 1;
    t->annullato = m_annullato;
    // The strings become byte arrays here and are captured by value, so the thread works on its
    // own copies and never touches the request.
    const QByteArray url = indirizzo.toUtf8();
    const QByteArray utente = richiesta.utente.toUtf8();
    const QByteArray password = richiesta.password.toUtf8();
    // At least one second, since libcurl reads a time-out of 0 as none.
    const long tempoMassimo = std::max(1, richiesta.tempoMassimo);
    m_thread = QThread::create([this, url, utente, password, tempoMassimo, t] {
        const Esito esito = esegui(url, utente, password, tempoMassimo, *t);
        // The result is posted to this object's thread, where fine runs.
        QMetaObject::invokeMethod(
            this, [this, esito] { fine(esito); }, Qt::QueuedConnection);
    });
    m_thread->start();
}

void ServizioFtpCurl::annulla()
{
    // Before the first avvia there is no flag, and the call does nothing.
    if (m_annullato)
        m_annullato->store(true);
}

void ServizioFtpCurl::fine(const Esito& esito)
{
    // The thread has already posted its last call, so the wait is short. m_thread is cleared
    // before the emit so a handler can start another fetch at once.
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    emit terminato(esito);
}
