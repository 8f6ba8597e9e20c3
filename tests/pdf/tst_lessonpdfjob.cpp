// The lesson PDF without its text layer: pages, their sizes and pictures, the
// notes as vectors, failures and stopping.
#include "lessonpages.h"
#include "pdftools.h"

#include <QSignalSpy>
#include <QtTest>

// Each test writes a real PDF and checks it both through the job's own counts and keys and through
// poppler's reading of the file. The counts are read straight after startWorker(), so the tests
// rely on the work being done when that call returns.
class TestLessonPdfJob : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;

    // Writes the pictures to a new file and returns its path. With jobOut the job outlives the
    // call, so that its counts can be read, and the caller must delete it; without it the job is
    // deleted here.
    QString write(const QList<LessonPdfPicture> &pictures, LessonPdfJob **jobOut = nullptr)
    {
        // Static, so every call gets its own name and no test reads a PDF written by another one
        // in the shared folder.
        static int serial = 0;
        const QString path = m_dir.filePath(QStringLiteral("lesson-%1.pdf").arg(++serial));
        auto *job = new LessonPdfJob(path, pictures);
        job->setTextLayer(false);
        job->setThreads(3);
        job->startWorker();
        if (jobOut)
            *jobOut = job;
        else
            delete job;
        return path;
    }

private slots:
    void fileNameNamesTheLesson()
    {
        const QDateTime when(QDate(2026, 3, 9), QTime(8, 5, 7));
        // Single-digit parts are padded with zeros: 9 March, 8:05:07 becomes 20260309-080507.
        QCOMPARE(LessonPdfJob::fileNameFor(QStringLiteral("/x/y"), when), QStringLiteral("/x/y/Nuvik展台课堂-20260309-080507.pdf"));
    }

    void pagesInOrderAtThePicturesProportions()
    {
        const QImage page = printedPage(QSize(1600, 1131));
        QImage small(400, 300, QImage::Format_RGB888);
        small.fill(QColor(30, 160, 60));
        const QImage tall = printedPage(QSize(1200, 900));
        LessonPdfJob *job = nullptr;
        // Three different keys show that writtenKeys() keeps the order of the input, although
        // write() sets three threads.
        const QString pdf = write({lessonPicture(page, 0, 11), lessonPicture(small, 0, 12), lessonPicture(tall, 90, 13)}, &job);
        QCOMPARE(job->writtenCount(), 3);
        QCOMPARE(job->failedCount(), 0);
        QCOMPARE(job->writtenKeys(), (QList<quint64>{11, 12, 13}));
        delete job;

        const QList<QSizeF> sizes = PdfTools::pageSizes(pdf);
        QCOMPARE(sizes.size(), 3);
        // The third picture is 1200x900 and turned by 90 degrees, so its page and its embedded
        // picture are both expected as 900x1200.
        const QSize pictures[] = {QSize(1600, 1131), QSize(400, 300), QSize(900, 1200)};
        for (int i = 0; i < 3; ++i) {
            // The longer side is that of A4, 297 mm or about 842 points, whichever way the page
            // lies. The 400x300 picture thus gets a page of about 842 x 631.5 points.
            QCOMPARE(qRound(std::max(sizes[i].width(), sizes[i].height())), 842);
            QVERIFY2(std::abs(sizes[i].width() / sizes[i].height() - double(pictures[i].width()) / pictures[i].height()) < 0.01,
                     qPrintable(QStringLiteral("page %1").arg(i + 1)));
        }

        // Each picture at its own resolution: JPEG when large, without loss when small.
        const QList<PdfTools::EmbeddedImage> images = PdfTools::images(pdf);
        QCOMPARE(images.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(images[i].page, i + 1);
            QCOMPARE(images[i].size, pictures[i]);
        }
        QCOMPARE(images[0].encoding, QStringLiteral("jpeg"));
        QCOMPARE(images[1].encoding, QStringLiteral("image"));
        QCOMPARE(images[2].encoding, QStringLiteral("jpeg"));

        // The turned page shows the red block where the turn put it (top-right).
        const QImage turned = PdfTools::rendered(pdf, 3, 36);
        QVERIFY(!turned.isNull());
        // At 36 dpi the page is about 316 x 421 pixels. The point lies four pixels in from the top
        // right corner, clear of any blending at the page's edge.
        const QColor corner = turned.pixelColor(turned.width() - 4, 4);
        QVERIFY2(corner.red() > 200 && corner.green() < 80, qPrintable(corner.name()));
    }

    void notesAreVectorsOverThePicture_data()
    {
        QTest::addColumn<bool>("withNotes");
        QTest::newRow("包含批注 ticked") << true;
        QTest::newRow("包含批注 not ticked") << false;
    }
    void notesAreVectorsOverThePicture()
    {
        QFETCH(bool, withNotes);
        LessonPdfPicture picture = lessonPicture(printedPage(QSize(1600, 1131)));
        if (withNotes)
            picture.ink = {redStroke()};
        const QString pdf = write({picture});
        // Rendered far sharper than the picture: a stroke painted into the picture
        // would be blurred at this size, a vector one stays crisp.
        const QImage page = PdfTools::rendered(pdf, 1, 300);
        QVERIFY(!page.isNull());
        // Stroke coordinates are in units of the page's width, so y is multiplied by the width
        // too, not by the height. The stroke runs from x 0.55 to 0.9 at y 0.62, which puts 0.72
        // well inside it.
        const QPoint onStroke(int(page.width() * 0.72), int(page.width() * 0.62));
        const QColor pen = page.pixelColor(onStroke);
        const bool red = pen.red() > 200 && pen.green() < 80 && pen.blue() < 80;
        // Compared in both directions: without notes the same point must not be red, which proves
        // that the red comes from the ink and not from the printed page.
        QCOMPARE(red, withNotes);
        if (withNotes) {
            // Crisp edge: a few device pixels off the line the paper is white again.
            const int halfWidth = int(0.005 * page.width());
            const QColor beside = page.pixelColor(onStroke + QPoint(0, halfWidth + 4));
            QVERIFY2(beside.lightness() > 240, qPrintable(beside.name()));
        }
    }

    void unreadablePictureCountsAsFailed()
    {
        LessonPdfPicture missing;
        missing.load = [] { return QImage(); };
        LessonPdfJob *job = nullptr;
        const QString pdf = write({lessonPicture(printedPage(QSize(800, 566)), 0, 1), missing}, &job);
        QCOMPARE(job->writtenCount(), 1);
        QCOMPARE(job->failedCount(), 1);
        delete job;
        // The failed picture leaves no blank page behind; the good one is still written.
        QCOMPARE(PdfTools::pageSizes(pdf).size(), 1);
    }

    void stoppedJobLeavesNoFile()
    {
        const QString path = m_dir.filePath(QStringLiteral("stopped.pdf"));
        LessonPdfJob job(path, {lessonPicture(printedPage(QSize(800, 566)))});
        job.setTextLayer(false);
        QSignalSpy finished(&job, &LessonPdfJob::workFinished);
        // Stopped before it starts: the job must still send workFinished once, so that whoever
        // waits for it is not left hanging.
        job.stop();
        job.startWorker();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(job.writtenCount(), 0);
        QVERIFY(!QFile::exists(path));
        // The pattern also catches a partly written file whose name begins like the final one.
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("stopped*")}, QDir::Files).size(), 0);
    }

    void unwritableFolderFailsEveryPage()
    {
        // No folder can be created below /proc, not even by root, so opening the output fails
        // whoever runs the test.
        LessonPdfJob job(QStringLiteral("/proc/no-such-folder/lesson.pdf"), {lessonPicture(printedPage(QSize(800, 566)))});
        job.setTextLayer(false);
        job.startWorker();
        QCOMPARE(job.writtenCount(), 0);
        QCOMPARE(job.failedCount(), 1);
    }
};

QTEST_MAIN(TestLessonPdfJob)
#include "tst_lessonpdfjob.moc"
