// The recognition client against the stand-in service, and the choice of engine.
#include "ocr/ocr_worker.h"
#include "ocr/ocrreply.h"
#include "ocr/ocrserviceconfig.h"
#include "standinservice.h"
#include "stderrcapture.h"
#include "textpage.h"

#include <QTcpServer>
#include <QThread>
#include <QtTest>

// A type needs this before it can travel in a QVariant, which is how data columns and QFETCH pass
// the engine and the answer. It has to stand at global scope.
Q_DECLARE_METATYPE(OcrServiceConfig::Engine)
Q_DECLARE_METATYPE(OCR_Worker::Answer)

namespace {

OcrServiceConfig configFor(const QString &baseUrl, OcrServiceConfig::Engine engine = OcrServiceConfig::Engine::Cloud)
{
    OcrServiceConfig config;
    config.baseUrl = baseUrl;
    config.apiKey = QString::fromLatin1(StandInService::kApiKey);
    config.secretKey = QString::fromLatin1(StandInService::kSecretKey);
    config.engine = engine;
    config.tokenTimeoutMs = 2000;
    config.requestTimeoutMs = 3000;
    return config;
}

QPixmap pagePixmap(const QStringList &lines = {QStringLiteral("Hello teacher"), QStringLiteral("Welcome to class")})
{
    return QPixmap::fromImage(renderTextPage(lines, QSize(900, 260), {}));
}

// A port nobody listens on.
int closedPort()
{
    QTcpServer server;
    // Port 0 lets the system pick a free port. The server closes when the function returns, so a
    // later connection to that number is refused.
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

// Runs the worker on a thread of its own, as the overlay does, and waits for the
// thread to finish. Returns the codes emitted.
QList<int> runOnThread(OCR_Worker &worker, int waitMs = 60000)
{
    // The worker must belong to the calling thread on entry, since an object can be pushed to
    // another thread from its own alone. It is back there on return, so the same worker can run
    // again.
    QThread thread;
    QThread *home = QThread::currentThread();
    worker.moveToThread(&thread);
    // Only the worker's own thread may hand it back, so it does so as it finishes.
    QObject::connect(&worker, &OCR_Worker::workFinished, &worker, [&worker, home] { worker.moveToThread(home); },
                     Qt::DirectConnection);
    // The worker already belongs to the new thread, so startWorker runs there and not on the
    // test's thread.
    QObject::connect(&thread, &QThread::started, &worker, &OCR_Worker::startWorker);
    // Made after the connection that hands the worker back, and slots run in the order they were
    // connected, so the worker has left before the thread's loop is told to stop. Being direct, it
    // also works while the calling thread is blocked in wait().
    QObject::connect(&worker, &OCR_Worker::workFinished, &thread, &QThread::quit, Qt::DirectConnection);
    // Both signals come from the worker's thread: queued to a receiver here, they are
    // read on this thread only, in the order they were sent.
    QObject receiver;
    // Keeping a list, not the last code, lets the tests notice a run that reports its end twice.
    QList<int> codes;
    bool threadEnded = false;
    QObject::connect(&worker, &OCR_Worker::workFinished, &receiver, [&codes](int code) { codes.append(code); },
                     Qt::QueuedConnection);
    // finished comes after workFinished and goes through the same queue, so once threadEnded is
    // true the codes are complete.
    QObject::connect(&thread, &QThread::finished, &receiver, [&threadEnded] { threadEnded = true; },
                     Qt::QueuedConnection);
    thread.start();
    if (!QTest::qWaitFor([&threadEnded] { return threadEnded; }, waitMs)) {
        // After a timeout the thread must still end before its QThread object is destroyed. No
        // events are handled during this wait, so the queued codes are delivered by hand
        // afterwards.
        thread.wait();
        QCoreApplication::sendPostedEvents(&receiver);
    }
    // The connection with the worker as its context would outlive this call and run again, with an
    // old home, the next time the worker is used.
    QObject::disconnect(&worker, &OCR_Worker::workFinished, nullptr, nullptr);
    return codes;
}

} // namespace

class TestOcrWorker : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        qRegisterMetaType<OcrServiceConfig::Engine>();
    }

    void threeLinesAndTheRequestOnTheWire()
    {
        StandInService service({"--line", "a", "--line", "b", "--line", "c"});
        QVERIFY(service.isRunning());
        OCR_Worker worker;
        worker.setServiceConfig(configFor(service.baseUrl()));
        const QPixmap picture = pagePixmap();
        worker.setPixmap(picture);
        // Comparing the whole list checks two things at once: the run succeeded, and it reported
        // its end exactly once.
        QCOMPARE(runOnThread(worker), QList<int>{1});
        QCOMPARE(worker.resultList(), (QStringList{"a", "b", "c"}));
        QCOMPARE(worker.lastAnswer(), OCR_Worker::Answer::Cloud);

        const QList<QJsonObject> requests = service.requests();
        // One request fetches the token and the next sends the picture with it; nothing is retried
        // or sent twice.
        QCOMPARE(requests.size(), 2);
        const QJsonObject token = requests.at(0);
        QCOMPARE(token.value("method").toString(), QStringLiteral("GET"));
        QCOMPARE(token.value("path").toString(), QStringLiteral("/oauth/2.0/token"));
        // The API key goes out as client_id and the secret key as client_secret; swapping them
        // would fail here.
        QCOMPARE(token.value("query").toString(),
                 QStringLiteral("grant_type=client_credentials&client_id=%1&client_secret=%2")
                     .arg(StandInService::kApiKey, StandInService::kSecretKey));
        QCOMPARE(token.value("accept").toString(), QStringLiteral("application/json"));
        QCOMPARE(token.value("content_type").toString(), QStringLiteral("application/json"));

        const QJsonObject post = requests.at(1);
        QCOMPARE(post.value("target").toString(),
                 QStringLiteral("/rest/2.0/ocr/v1/general_basic?access_token=%1").arg(StandInService::kToken));
        QCOMPARE(post.value("parts").toArray(), QJsonArray{QStringLiteral("image")});
        QVERIFY(post.value("image_is_jpeg").toBool());
        // libcurl may add an Expect: 100-continue header to a larger upload and pause for the
        // answer. Null means the header was not sent.
        QVERIFY(post.value("expect").isNull());
        // The field holds a path, so this loads the picture the service stored from the request.
        const QImage sent(post.value("image_file").toString());
        QCOMPARE(sent.size(), picture.size());
        // JPEG keeps the page: the text's dark pixels are still where they were.
        const QImage original = picture.toImage();
        // Counts sampled pixels whose grey value moved by more than 60, which leaves room for
        // ordinary JPEG loss but not for a shifted or blank page.
        int differing = 0;
        for (int y = 0; y < sent.height(); y += 4)
            for (int x = 0; x < sent.width(); x += 4)
                differing += qAbs(qGray(sent.pixel(x, y)) - qGray(original.pixel(x, y))) > 60;
        // Every fourth pixel both ways is a sixteenth of the page, and 1% of those may differ: 900
        // * 260 / 16 = 14625 samples, so fewer than 146.
        QVERIFY2(differing < sent.width() * sent.height() / 16 / 100, qPrintable(QString::number(differing)));
    }

    void encodedPictureIsPlainBase64OfAJpeg()
    {
        const QImage image = renderTextPage({QStringLiteral("x")}, QSize(333, 111), {});
        const QByteArray text = OCR_Worker::encodePicture(image);
        QVERIFY(!text.contains('\n') && !text.contains('\r'));
        // A length divisible by four shows that the padding has been kept.
        QCOMPARE(text.size() % 4, 0);
        // By default the decoder skips characters that are not Base64. With this option a bad one
        // gives an empty result, and the checks below fail.
        const QByteArray jpeg = QByteArray::fromBase64(text, QByteArray::AbortOnBase64DecodingErrors);
        QVERIFY(jpeg.startsWith("\xff\xd8\xff"));
        QCOMPARE(QImage::fromData(jpeg, "JPG").size(), image.size());
    }

    // Each row breaks the exchange at a different point, and all must end alike: one -1 and no
    // lines. The two limits are columns so that a row can shorten the one it is about.
    void serviceFailuresEndWithoutLines_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("tokenTimeoutMs");
        QTest::addColumn<int>("requestTimeoutMs");
        QTest::newRow("empty words_result") << QStringList{"--ocr-mode", "empty", "--line", "x"} << 2000 << 3000;
        QTest::newRow("error reply") << QStringList{"--ocr-mode", "error", "--line", "x"} << 2000 << 3000;
        QTest::newRow("non-JSON reply") << QStringList{"--ocr-mode", "nonjson", "--line", "x"} << 2000 << 3000;
        QTest::newRow("token refused") << QStringList{"--api-key", "otherKey", "--line", "x"} << 2000 << 3000;
        // The token limit alone is cut to 500 ms, so the run must apply it to the first request by
        // itself.
        QTest::newRow("token never answered") << QStringList{"--token-mode", "hang", "--line", "x"} << 500 << 3000;
        QTest::newRow("recognition never answered") << QStringList{"--ocr-mode", "hang", "--line", "x"} << 2000 << 700;
        // The longer limit of 20 seconds is there so that the size of the reply ends the run and
        // not the clock.
        QTest::newRow("reply over 8 MiB") << QStringList{"--ocr-mode", "huge", "--line", "x"} << 2000 << 20000;
    }
    void serviceFailuresEndWithoutLines()
    {
        QFETCH(QStringList, options);
        QFETCH(int, tokenTimeoutMs);
        QFETCH(int, requestTimeoutMs);
        StandInService service(options);
        QVERIFY(service.isRunning());
        OCR_Worker worker;
        OcrServiceConfig config = configFor(service.baseUrl());
        config.tokenTimeoutMs = tokenTimeoutMs;
        config.requestTimeoutMs = requestTimeoutMs;
        worker.setServiceConfig(config);
        worker.setPixmap(pagePixmap());
        // A service that never answers is left by the worker's own limits (one that
        // waited for it would hold the thread until the test's time limit).
        QCOMPARE(runOnThread(worker), QList<int>{-1});
        QVERIFY(worker.resultList().isEmpty());
        // The service is still up, so the failure came from its reply or its silence and not from
        // a crash.
        QVERIFY(service.isRunning());
    }

    void replyInSeveralChunksIsOneDocument()
    {
        QStringList lines;
        // Forty lines make a reply long enough to be split, and the Chinese characters take
        // several bytes, so a cut may fall inside one. Parsing the pieces separately would not
        // give back these lines.
        for (int i = 0; i < 40; ++i)
            lines << QStringLiteral("第%1行 line %1").arg(i);
        QStringList options{"--ocr-mode", "chunked"};
        for (const QString &line : qAsConst(lines))
            options << "--line" << line;
        StandInService service(options);
        QVERIFY(service.isRunning());
        OCR_Worker worker;
        worker.setServiceConfig(configFor(service.baseUrl()));
        worker.setPixmap(pagePixmap());
        QCOMPARE(runOnThread(worker), QList<int>{1});
        QCOMPARE(worker.resultList(), lines);
    }

    void closedPortGivesOneFailureAndTheCurlLine()
    {
        OCR_Worker worker;
        worker.setServiceConfig(configFor(QStringLiteral("http://127.0.0.1:%1").arg(closedPort())));
        worker.setPixmap(pagePixmap());
        // Has to begin before the run, because the failure line is written while the worker is
        // busy.
        StderrCapture capture;
        const QList<int> codes = runOnThread(worker);
        const QByteArray errors = capture.stop();
        QCOMPARE(codes, QList<int>{-1});
        // A single line means the run stopped at the failed token request; the recognition request
        // would have met the same closed port.
        QCOMPARE(errors.count("curl_easy_perform() failed: "), 1);
        QVERIFY(errors.contains("curl_easy_perform() failed: Couldn't connect to server\n"));
        // No secret reaches the diagnostics.
        QVERIFY(!errors.contains(StandInService::kSecretKey));
        QVERIFY(!errors.contains(StandInService::kApiKey));
    }

    // A token reply that cannot be parsed is not treated like a failed connection: the run goes on
    // with an empty token, and the recognition step is where it ends with -1.
    void nonJsonTokenGivesEmptyTokenInTheUrl()
    {
        StandInService service({"--token-mode", "nonjson", "--line", "x"});
        QVERIFY(service.isRunning());
        OCR_Worker worker;
        worker.setServiceConfig(configFor(service.baseUrl()));
        // This direct call sends a token request of its own, so the log holds more than the run's
        // requests. That is why the check below takes the last one.
        QVERIFY(worker.getAccessToken().empty());
        worker.setPixmap(pagePixmap());
        QCOMPARE(runOnThread(worker), QList<int>{-1});
        const QList<QJsonObject> requests = service.requests();
        QVERIFY(!requests.isEmpty());
        QVERIFY(requests.last().value("target").toString().endsWith(QStringLiteral("?access_token=")));
    }

    // Only the successful run fills the list here; the failed one leaves it as it was. A caller
    // therefore has to go by the emitted code, because old lines may still be there.
    void failedRunKeepsEarlierLines()
    {
        OCR_Worker worker;
        {
            StandInService service({"--line", "kept"});
            worker.setServiceConfig(configFor(service.baseUrl()));
            worker.setPixmap(pagePixmap());
            QCOMPARE(runOnThread(worker), QList<int>{1});
        }
        worker.setServiceConfig(configFor(QStringLiteral("http://127.0.0.1:%1").arg(closedPort())));
        StderrCapture quiet;
        QCOMPARE(runOnThread(worker), QList<int>{-1});
        QCOMPARE(worker.resultList(), QStringList{"kept"});
    }

    // answered tells whether the service gave a result at all, apart from whether it found text.
    // An empty array is an answer; a missing or wrongly typed words_result is not.
    void replyParsing_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QStringList>("lines");
        // The entry without words becomes an empty string and is not dropped, so the other lines
        // keep their positions.
        QTest::newRow("lines") << QByteArray(R"({"words_result":[{"words":"a"},{"x":1},{"words":"c"}]})") << true
                               << QStringList{"a", "", "c"};
        QTest::newRow("empty") << QByteArray(R"({"words_result":[]})") << true << QStringList();
        QTest::newRow("not an array") << QByteArray(R"({"words_result":{}})") << false << QStringList();
        QTest::newRow("error") << QByteArray(R"({"error_code":110})") << false << QStringList();
        QTest::newRow("array document") << QByteArray(R"([{"words":"a"}])") << false << QStringList();
        QTest::newRow("garbage") << QByteArray("<html>") << false << QStringList();
    }
    void replyParsing()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, answered);
        QFETCH(QStringList, lines);
        const OcrReply::Words words = OcrReply::words(body);
        QCOMPARE(words.answered, answered);
        QCOMPARE(words.lines, lines);
    }

    void configurationFromDeploymentSettings()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath("deploy.ini");
        {
            // The scope ends before the file is used, so the settings are on disk when
            // fromDeployment() reads them.
            QSettings settings(ini, QSettings::IniFormat);
            // The trailing slash is there to be removed: the paths appended later start with one
            // of their own.
            settings.setValue("Ocr/baseUrl", "https://ocr.example.test/");
            settings.setValue("Ocr/apiKey", "k");
            settings.setValue("Ocr/secretKey", "s");
            // Written with a capital letter, while the overlay's tests use a lower-case name, so
            // the engine's name is read without regard to case.
            settings.setValue("Ocr/engine", "Local");
            settings.setValue("Ocr/tokenTimeoutMs", "1234");
        }
        qputenv("ZOVOZ_DEPLOY_CONFIG", ini.toLocal8Bit());
        const OcrServiceConfig config = OcrServiceConfig::fromDeployment();
        // Cleared before the first check, because a failing QCOMPARE leaves the function at once
        // and would leave the variable set for later tests. The second reading below also needs it
        // gone.
        qunsetenv("ZOVOZ_DEPLOY_CONFIG");
        QCOMPARE(config.baseUrl, QStringLiteral("https://ocr.example.test"));
        QCOMPARE(config.engine, OcrServiceConfig::Engine::Local);
        QCOMPARE(config.tokenTimeoutMs, 1234);
        // This key is not in the file, so the default of 30 seconds applies while the token limit
        // beside it is the one read.
        QCOMPARE(config.requestTimeoutMs, 30000);
        QVERIFY(config.cloudConfigured());

        const OcrServiceConfig none = OcrServiceConfig::fromDeployment();
        QCOMPARE(none.engine, OcrServiceConfig::Engine::Auto);
        QCOMPARE(none.tokenTimeoutMs, 15000);
        QVERIFY(!none.cloudConfigured());
    }

    // Plain http is accepted for the local machine alone, by address or by name; any other host
    // needs https. An address without a host is refused whatever its scheme.
    void keysTravelOnlyOverTls_data()
    {
        QTest::addColumn<QString>("baseUrl");
        QTest::addColumn<bool>("configured");
        QTest::newRow("https") << "https://aip.example.test" << true;
        QTest::newRow("http loopback") << "http://127.0.0.1:8080" << true;
        QTest::newRow("http localhost") << "http://localhost:8080" << true;
        QTest::newRow("http remote") << "http://aip.example.test" << false;
        QTest::newRow("ftp") << "ftp://127.0.0.1" << false;
        QTest::newRow("no host") << "https://" << false;
    }
    void keysTravelOnlyOverTls()
    {
        QFETCH(QString, baseUrl);
        QFETCH(bool, configured);
        QCOMPARE(configFor(baseUrl, OcrServiceConfig::Engine::Auto).cloudConfigured(), configured);
        // Asking for the cloud engine does not get round the rule: without an acceptable address
        // no request is attempted.
        QCOMPARE(configFor(baseUrl, OcrServiceConfig::Engine::Cloud).triesCloud(), configured);
    }

    void engineChoice_data()
    {
        QTest::addColumn<OcrServiceConfig::Engine>("engine");
        QTest::addColumn<QString>("service"); // answering, empty, unreachable, none
        QTest::addColumn<int>("code");
        QTest::addColumn<OCR_Worker::Answer>("answer");
        QTest::addColumn<bool>("contacted");
        using E = OcrServiceConfig::Engine;
        using A = OCR_Worker::Answer;
        QTest::newRow("auto, answering") << E::Auto << "answering" << 1 << A::Cloud << true;
        // An empty result still counts as an answer from the cloud, so auto does not try the local
        // engine and the run ends with -1.
        QTest::newRow("auto, empty result") << E::Auto << "empty" << -1 << A::Cloud << true;
        QTest::newRow("auto, error reply") << E::Auto << "error" << 1 << A::Local << true;
        QTest::newRow("auto, unreachable") << E::Auto << "unreachable" << 1 << A::Local << false;
        QTest::newRow("auto, not configured") << E::Auto << "none" << 1 << A::Local << false;
        QTest::newRow("cloud, answering") << E::Cloud << "answering" << 1 << A::Cloud << true;
        // With the engine fixed to cloud there is nothing to turn to, so no engine is recorded as
        // having answered.
        QTest::newRow("cloud, unreachable") << E::Cloud << "unreachable" << -1 << A::None << false;
        QTest::newRow("local, configured") << E::Local << "answering" << 1 << A::Local << false;
    }
    void engineChoice()
    {
        QFETCH(OcrServiceConfig::Engine, engine);
        QFETCH(QString, service);
        QFETCH(int, code);
        QFETCH(OCR_Worker::Answer, answer);
        QFETCH(bool, contacted);

        QStringList options{"--line", "from the cloud"};
        if (service == QLatin1String("empty"))
            options << "--ocr-mode" << "empty";
        if (service == QLatin1String("error"))
            options << "--ocr-mode" << "error";
        // Started in every row, even where it should not be used, so that an empty request log
        // proves the worker kept away from it.
        StandInService standIn(options);
        QVERIFY(standIn.isRunning());
        QString baseUrl = standIn.baseUrl();
        if (service == QLatin1String("unreachable"))
            baseUrl = QStringLiteral("http://127.0.0.1:%1").arg(closedPort());
        OcrServiceConfig config = configFor(baseUrl, engine);
        // This replaces the whole configuration, the row's engine included, so the row depends on
        // what a default-built configuration chooses.
        if (service == QLatin1String("none"))
            config = OcrServiceConfig();

        OCR_Worker worker;
        worker.setServiceConfig(config);
        worker.setPixmap(pagePixmap({QStringLiteral("Printed on the page")}));
        StderrCapture quiet;
        QCOMPARE(runOnThread(worker), QList<int>{code});
        quiet.stop();
        QCOMPARE(worker.lastAnswer(), answer);
        QCOMPARE(!standIn.requests().isEmpty(), contacted);
        // The code is checked as well because the row with the empty result is answered by the
        // cloud but has no lines.
        if (answer == OCR_Worker::Answer::Cloud && code == 1)
            QCOMPARE(worker.resultList(), QStringList{"from the cloud"});
        if (answer == OCR_Worker::Answer::Local)
            QCOMPARE(worker.resultList(), QStringList{"Printed on the page"});
    }
};

// The worker's pictures are QPixmap objects, which need a GUI application; this macro creates one
// before the tests run.
QTEST_MAIN(TestOcrWorker)
#include "tst_ocrworker.moc"
