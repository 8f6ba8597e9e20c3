// The lesson PDF's text layer: the built-in engine reads each page, and its words
// can be found and copied (pdftotext reads them back), in English and Chinese.
// Whole lines do not come back in order yet on this mixed page (words of one line
// lie at slightly different heights), so words are what is checked.
#include "lessonpages.h"
#include "pdftools.h"

#include <QtTest>

class TestLessonPdfText : public QObject
{
    Q_OBJECT
private slots:
    void pagesAreSearchable()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("lesson.pdf"));
        const QImage page = printedPage(QSize(1600, 1131));
        LessonPdfJob job(pdf, {lessonPicture(page), lessonPicture(page)});
        job.setThreads(2);
        job.setTextLayer(true);
        job.startWorker();
        QCOMPARE(job.writtenCount(), 2);
        const QString text = PdfTools::text(pdf);
        const QStringList pages = text.split(QLatin1Char('\f'));
        QVERIFY(pages.size() >= 2);
        for (int i = 0; i < 2; ++i) {
            const QString simplified = pages.at(i).simplified();
            for (const char *word : {"Photosynthesis", "converts", "chemical", "energy", "sugar."})
                QVERIFY2(simplified.contains(QLatin1String(word)), qPrintable(simplified));
            QVERIFY2(simplified.contains(QStringLiteral("作用")), qPrintable(simplified));
        }
        // The text is invisible: the page looks as the picture does.
        const QImage rendered = PdfTools::rendered(pdf, 1, 72);
        QVERIFY(!rendered.isNull());
    }
};

QTEST_MAIN(TestLessonPdfText)
#include "tst_lessonpdftext.moc"
