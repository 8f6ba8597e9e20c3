#pragma once
// Writes the lesson's chosen pictures, in order, as one PDF: a page per picture
// at its proportions, the picture at its own resolution (JPEG, quality 90; small
// pictures without loss), its notes as vector paths and, when asked, an invisible
// text layer read by the built-in engine. Pages are prepared (turned, encoded,
// read) on several threads at once, one page per core, and written in order as
// they come; the file is a QSaveFile that replaces the final name only when every
// byte reached the disk. Stopping ends the work before the next page and leaves no
// file.
#include "pdf/pdfdocumentwriter.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>

class PageTextReader;

struct LessonPdfPicture
{
    std::function<QImage()> load; // the picture at full size, unturned
    int angle = 0;                // how far it is turned on its page
    // The notes, in units of the unturned picture's width from its top-left corner
    // (their width likewise); empty when the notes are left out.
    QVector<PdfStroke> ink;
    quint64 key = 0;              // the gallery's key, reported back once written
};

class LessonPdfJob : public QObject
{
    Q_OBJECT
public:
    static constexpr int kJpegQuality = 90;
    // Pictures of at most this many pixels are embedded without loss.
    static constexpr int kLosslessPixels = 640 * 480;

    LessonPdfJob(const QString &filePath, const QList<LessonPdfPicture> &pictures);
    ~LessonPdfJob() override;

    // "<folder>/Nuvik展台课堂-<yyyyMMdd-hhmmss>.pdf"
    static QString fileNameFor(const QString &folder, const QDateTime &when);
    // One page, ready to write: turned, its notes carried along, encoded and read
    // (reader may be null: no text layer). A picture that cannot be loaded gives
    // an empty size.
    static PdfPageContent preparePage(const LessonPdfPicture &picture, PageTextReader *reader);

    void setThreads(int threads) { m_threads = std::max(1, threads); }
    // The invisible text layer (off unless asked for): its words come back from a
    // PDF reader out of line order on mixed Chinese and English pages still.
    void setTextLayer(bool text) { m_textLayer = text; }
    QString filePath() const { return m_filePath; }
    int pictureCount() const { return m_pictures.size(); }
    bool isRunning() const { return m_running.load(); }
    void stop() { m_stopRequested.store(true); }
    int writtenCount() const { return m_written.load(); }
    int failedCount() const { return m_failed.load(); }
    QList<quint64> writtenKeys() const { return m_writtenKeys; }

public slots:
    void startWorker();

signals:
    void progressChanged(int count);
    void workFinished();

private:
    void run();

    QString m_filePath;
    QList<LessonPdfPicture> m_pictures;
    int m_threads;
    bool m_textLayer = false;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_stopRequested{false};
    std::atomic<int> m_written{0};
    std::atomic<int> m_failed{0};
    QList<quint64> m_writtenKeys;
};
