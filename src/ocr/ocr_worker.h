#pragma once
// One text recognition run on a worker thread: the cloud service (a token request,
// then the recognition request) and/or the local engine, as the deployment
// settings choose. The owner sets the picture before the thread starts and reads
// the result list after it has finished.
#include "ocr/ocrserviceconfig.h"

#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QStringList>

#include <atomic>
#include <string>

class OCR_Worker : public QObject
{
    Q_OBJECT
public:
    enum class Answer { None, Cloud, Local };

    OCR_Worker();

    // GUI thread, before the run: the picture is also kept as an image so that the
    // worker thread never touches a pixmap.
    void setPixmap(const QPixmap &pixmap);
    QPixmap pixmap() const { return m_pixmap; }
    QStringList resultList() const { return m_resultList; }
    void clearResultList() { m_resultList.clear(); }

    // Read from the deployment settings at construction; tests may replace it.
    void setServiceConfig(const OcrServiceConfig &config) { m_config = config; }
    const OcrServiceConfig &serviceConfig() const { return m_config; }

    // Which engine produced the last run's outcome (None: no engine answered).
    Answer lastAnswer() const { return m_lastAnswer; }

    // Token request; empty on any failure, including the time limit.
    std::string getAccessToken();
    // Recognition request; false on success with the reply body in result, true when
    // the transfer could not be made (result unchanged).
    bool generalBasic(std::string &result, const std::string &accessToken);

    // A reply of the service beyond this size is refused rather than held in memory
    // and parsed: the run ends as if the service had failed.
    static constexpr qint64 kMaxReplyBytes = 8 * 1024 * 1024;

    // The "image" field: the picture as JPEG, base64 with padding, no line breaks.
    static QByteArray encodePicture(const QImage &image);

    // Any thread: the run ends as soon as it can (the local engine at its next
    // word) and reports no text.
    void cancel() { m_cancelled = true; }

public slots:
    void startWorker();

signals:
    void workFinished(int code);

private:
    enum class CloudOutcome { Answered, Failed };

    CloudOutcome runCloud();
    bool runLocal();
    static size_t callback(void *data, size_t size, size_t count, void *user);

    QStringList m_resultList;
    QPixmap m_pixmap;
    QImage m_image;
    OcrServiceConfig m_config;
    Answer m_lastAnswer = Answer::None;
    std::atomic_bool m_cancelled{false};
};
