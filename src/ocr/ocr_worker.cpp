/*
 * Runs one text recognition and reports it through workFinished, with the lines left in the result
 * list. startWorker() tries the cloud service first if the settings ask for it, then the local
 * engine if the settings choose it alone or as a fallback. The cloud path fetches a token with
 * Qt's network classes, posts the picture with libcurl and hands both replies to OcrReply for
 * parsing. Both requests block the calling thread until they finish, fail or reach their time
 * limit. setPixmap() has to come before the run, because both engines read the image it stores.
 */
#include "ocr/ocr_worker.h"

#include "app/logging.h"
#include "ocr/ocrreply.h"
#include "ocr/tesseractengine.h"

#include <QBuffer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <curl/curl.h>

#include <cstdio>
#include <memory>
#include <mutex>

namespace {

// curl_global_init is not safe to run from two threads at once; two overlays may
// run workers side by side.
void initCurlOnce()
{
    // A second thread arriving during the initialisation waits in call_once until it is complete,
    // so no caller goes on with a half-initialised library.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The token is the service's own text, but it goes into a URL: anything outside
// the unreserved characters is escaped so that it cannot add parameters or cut
// the address short. Real tokens pass through unchanged.
std::string escapedToken(const std::string &token)
{
    return QByteArray::fromStdString(token).toPercentEncoding().toStdString();
}

// Frees the handles on each way out of generalBasic(), including the early returns. The two
// libcurl free functions accept null, so a partly filled struct is fine.
struct CurlCleanup
{
    CURL *curl = nullptr;
    curl_mime *mime = nullptr;
    curl_slist *headers = nullptr;
    ~CurlCleanup()
    {
        curl_mime_free(mime);
        curl_slist_free_all(headers);
        if (curl)
            curl_easy_cleanup(curl);
    }
};

} // namespace

OCR_Worker::OCR_Worker()
    : QObject(nullptr), m_config(OcrServiceConfig::fromDeployment())
{
}

void OCR_Worker::setPixmap(const QPixmap &pixmap)
{
    m_pixmap = pixmap;
    m_image = pixmap.toImage();
}

QByteArray OCR_Worker::encodePicture(const QImage &image)
{
    // A null image cannot be saved, so the result is then an empty array.
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::ReadWrite);
    image.save(&buffer, "jpg");
    return jpeg.toBase64();
}

void OCR_Worker::startWorker()
{
    m_lastAnswer = Answer::None;
    bool recognised = false;
    bool cloudFailed = false;
    if (m_config.triesCloud()) {
        if (runCloud() == CloudOutcome::Answered) {
            m_lastAnswer = Answer::Cloud;
            recognised = !m_resultList.isEmpty();
        } else {
            // Only a failed request opens the way to the fallback. An answer without text is
            // final, and the local engine is not asked for a second opinion.
            cloudFailed = true;
        }
    }
    const bool useLocal = m_config.usesLocalWithoutCloud()
                          || (cloudFailed && m_config.localAfterCloudFailure());
    if (useLocal) {
        recognised = runLocal();
        m_lastAnswer = Answer::Local;
    }
    qCInfo(lcOcr).noquote() << "text recognition answered by"
                            << (m_lastAnswer == Answer::Cloud   ? "the cloud service"
                                : m_lastAnswer == Answer::Local ? "the local engine"
                                                                : "no engine")
                            << (recognised ? "with text" : "without text");
    // Emitted once per run on each path, with 1 for text and -1 for none, so a receiver can rely
    // on it to end its waiting.
    emit workFinished(recognised ? 1 : -1);
}

OCR_Worker::CloudOutcome OCR_Worker::runCloud()
{
    // An empty token ends the cloud attempt here only if the local engine can step in. Otherwise
    // the request is still sent, and its reply decides the outcome.
    const std::string token = getAccessToken();
    // With a fallback at hand there is no point in sending the picture with a
    // token the service will refuse.
    if (token.empty() && m_config.localAfterCloudFailure())
        return CloudOutcome::Failed;
    std::string body;
    generalBasic(body, token);
    const OcrReply::Words words = OcrReply::words(QByteArray::fromStdString(body));
    if (!words.answered)
        return CloudOutcome::Failed;
    if (!words.lines.isEmpty())
        m_resultList = words.lines;
    return CloudOutcome::Answered;
}

bool OCR_Worker::runLocal()
{
    TesseractEngine engine;
    engine.setCancelFlag(&m_cancelled);
    // Checked before loading, so that a run cancelled during the cloud attempt does not spend time
    // on starting the engine.
    if (m_cancelled)
        return false;
    if (!engine.load()) {
        qCWarning(lcOcr) << "the local text recognition engine could not be loaded";
        return false;
    }
    // Kept apart from m_resultList, which is replaced only when there is text.
    const QStringList lines = engine.recognise(m_image);
    if (lines.isEmpty())
        return false;
    m_resultList = lines;
    return true;
}

std::string OCR_Worker::getAccessToken()
{
    QUrl url(m_config.baseUrl + QStringLiteral("/oauth/2.0/token"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("grant_type"), QStringLiteral("client_credentials"));
    query.addQueryItem(QStringLiteral("client_id"), m_config.apiKey);
    query.addQueryItem(QStringLiteral("client_secret"), m_config.secretKey);
    url.setQuery(query);
    // A base address without a usable host gives up here, before any network object is created.
    if (!url.isValid() || url.host().isEmpty())
        return std::string();

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setRawHeader("Accept", "application/json");

    QNetworkAccessManager manager;
    // The local event loop turns the asynchronous request into a blocking call. The limit timer
    // aborts the reply, which also makes the manager emit finished, so a timeout leaves the loop
    // the same way as a normal end.
    QEventLoop loop;
    QObject::connect(&manager, &QNetworkAccessManager::finished, &loop, &QEventLoop::quit);
    // Declared after the manager, so the reply is destroyed before it; the manager would otherwise
    // delete the reply as its child first.
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, reply.get(), &QNetworkReply::abort);
    limit.start(m_config.tokenTimeoutMs);
    bool tooLarge = false;
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(),
                     [&tooLarge, &reply](qint64 received, qint64 total) {
                         // The announced total stops an oversized reply early. The received count
                         // covers replies that announce no length, for which total is -1.
                         if (received > kMaxReplyBytes || total > kMaxReplyBytes) {
                             tooLarge = true;
                             reply->abort();
                         }
                     });
    // Once the reply has finished, its signal may already have passed, and the loop would have
    // nothing left to end it.
    if (!reply->isFinished())
        loop.exec();
    // Has to come before the error check: abort() gives OperationCanceledError here too, and the
    // refusal would be logged as a timeout.
    if (tooLarge) {
        qCWarning(lcOcr) << "the token reply was refused: larger than" << kMaxReplyBytes << "bytes";
        return std::string();
    }
    if (reply->error() == QNetworkReply::OperationCanceledError) {
        qCWarning(lcOcr) << "the token request ran out of time";
        return std::string();
    }
    return OcrReply::accessToken(reply->readAll()).toStdString();
}

// A reply past the limit is refused: returning less than was offered makes libcurl
// end the transfer with a write error.
size_t OCR_Worker::callback(void *data, size_t size, size_t count, void *user)
{
    const size_t bytes = size * count;
    auto *body = static_cast<std::string *>(user);
    // The limit itself is allowed: with 8388600 bytes held, a chunk of 8 is taken and one of 9 is
    // refused.
    if (body->size() + bytes > size_t(kMaxReplyBytes))
        return 0;
    body->append(static_cast<const char *>(data), bytes);
    return bytes;
}

bool OCR_Worker::generalBasic(std::string &result, const std::string &accessToken)
{
    const std::string url = m_config.baseUrl.toStdString()
                            + "/rest/2.0/ocr/v1/general_basic?access_token="
                            + escapedToken(accessToken);
    initCurlOnce();
    CurlCleanup handles;
    handles.curl = curl_easy_init();
    if (!handles.curl) {
        std::fputs("curl_easy_init() failed.", stderr);
        return true;
    }
    CURL *curl = handles.curl;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_POST, 1L);

    const QByteArray image = encodePicture(m_image);
    handles.mime = curl_mime_init(curl);
    curl_mimepart *part = curl_mime_addpart(handles.mime);
    curl_mime_name(part, "image");
    curl_mime_data(part, image.constData(), size_t(image.size()));
    curl_easy_setopt(curl, CURLOPT_MIMEPOST, handles.mime);
    // Large pictures would otherwise wait for a "100 Continue" some servers never send.
    handles.headers = curl_slist_append(nullptr, "Expect:");
    // libcurl keeps a pointer to this list instead of copying it, so it has to live until the
    // transfer is over; the handles struct sees to that.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, handles.headers);

    // Collected apart from result, so that a transfer broken off halfway does not hand a partial
    // reply to the caller.
    std::string body;
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OCR_Worker::callback);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    // Turns away a reply whose announced size is over the limit; the write callback covers those
    // that announce none.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(kMaxReplyBytes));
    // Keeps libcurl from using signals for its timeouts, which does not go together with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(m_config.requestTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);

    const CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_WRITE_ERROR || code == CURLE_FILESIZE_EXCEEDED)
        qCWarning(lcOcr) << "the recognition reply was refused: larger than" << kMaxReplyBytes << "bytes";
    // An HTTP error status still counts as CURLE_OK, since CURLOPT_FAILONERROR is not set. Such a
    // reply's body goes to the parser like any other.
    if (code != CURLE_OK) {
        std::fprintf(stderr, "curl_easy_perform() failed: %s\n", curl_easy_strerror(code));
        return true;
    }
    result = body;
    return false;
}
