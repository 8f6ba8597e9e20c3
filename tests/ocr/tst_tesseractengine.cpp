// The local engine on pictures of known text, as a camera sees a printed page.
#include "ocr/ocrimageprep.h"
#include "ocr/ocrtextcleanup.h"
#include "ocr/tesseractengine.h"
#include "textpage.h"

#include <QtTest>

namespace {
// No blanks, digits or punctuation occur here, which keeps this set to plain characters; kMixed
// brings in full-width marks, digits and Latin words.
const QStringList kChinese{
    QStringLiteral("今天我们学习光合作用的基本原理"),
    QStringLiteral("植物利用阳光把水和二氧化碳变成养分"),
    QStringLiteral("请同学们认真观察图片中的叶片结构"),
    QStringLiteral("课后完成练习册第十二页的题目"),
};
const QStringList kEnglish{
    QStringLiteral("The quick brown fox jumps over the lazy dog"),
    QStringLiteral("Photosynthesis turns light into chemical energy"),
    QStringLiteral("Please open your books at page forty two"),
    QStringLiteral("Homework is due on Friday morning"),
};
const QStringList kMixed{
    QStringLiteral("第3课：Python 入门（共45分钟）"),
    QStringLiteral("温度为25.5度，湿度为60%。"),
    QStringLiteral("2024年3月5日 星期二 Room 101"),
    QStringLiteral("答案：A、B 和 C 都正确！"),
};
} // namespace

// Pages are drawn from known lines, read back by the engine and compared with the text they were
// drawn from. The later slots call OcrImagePrep and OcrTextCleanup directly, without an engine, so
// scaling and cleanup are also tested apart from recognition.
class TestTesseractEngine : public QObject
{
    Q_OBJECT
private:
    // Loaded once in initTestCase and shared by the slots that read pages, so a slot that changes
    // its state has to put it back.
    TesseractEngine m_engine;

private slots:
    void initTestCase()
    {
        // A failure in initTestCase makes Qt Test skip the remaining slots, so missing language
        // data shows up as one clear message.
        QVERIFY2(m_engine.load(), "language data chi_sim and eng must be installed");
    }

    void characterErrorRate_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("fontPixelSize");
        QTest::addColumn<double>("angle");
        QTest::addColumn<int>("blur");
        QTest::addColumn<bool>("grey");
        QTest::addColumn<double>("maxCer");

        // Bounds just above the rates measured on Debian 12's Tesseract 5.3 (chinese
        // 0 / 0 / 0.016, english 0 / 0.007 / 0, mixed 0.015 / 0.030).
        const struct { const char *name; QStringList lines; double bound; } sets[] = {
            {"chinese", kChinese, 0.03}, {"english", kEnglish, 0.03}, {"mixed", kMixed, 0.05}};
        for (const auto &set : sets) {
            // A QByteArray lets + join the set name and the suffix, which two char pointers could
            // not do.
            const QByteArray n(set.name);
            QTest::newRow(n + " clean") << set.lines << 38 << 0.0 << 0 << false << set.bound;
            QTest::newRow(n + " camera") << set.lines << 38 << 2.5 << 1 << true << set.bound;
        }
        // The two ends of the size range: small print at 16 px, and 110 px turned the other way
        // with a second blur pass.
        QTest::newRow("chinese small") << kChinese << 16 << 0.0 << 0 << true << 0.03;
        QTest::newRow("english large") << kEnglish << 110 << -2.0 << 2 << true << 0.03;
    }
    void characterErrorRate()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, fontPixelSize);
        QFETCH(double, angle);
        QFETCH(int, blur);
        QFETCH(bool, grey);
        QFETCH(double, maxCer);

        TextPageStyle style;
        style.fontPixelSize = fontPixelSize;
        style.angleDegrees = angle;
        style.blurPasses = blur;
        style.greyPaper = grey;
        // The page grows with the font so that all the lines fit. At 38 px the step is int(72.2) =
        // 72, giving 988 x 364 for four lines; at 16 px the width would be 416, so the minimum of
        // 600 applies.
        const int lineStep = int(fontPixelSize * 1.9);
        const QSize size(std::max(600, fontPixelSize * 26), lineStep * lines.size() + 2 * fontPixelSize);
        const QImage page = renderTextPage(lines, size, style);

        const QStringList read = m_engine.recognise(page);
        // The leading :: is needed because this slot has the same name as the free function and
        // hides it. Joining with newlines makes the line breaks part of the compared text.
        const double cer = ::characterErrorRate(lines.join(QLatin1Char('\n')), read.join(QLatin1Char('\n')));
        qInfo("CER %.3f over %d lines read as %d", cer, int(lines.size()), int(read.size()));
        // Printed before the check below, which returns from the slot when it fails.
        if (cer > maxCer)
            qInfo() << read;
        QVERIFY2(cer <= maxCer, qPrintable(QStringLiteral("CER %1").arg(cer)));
        // The error rate alone could miss a merged line: the Chinese set has 65 characters with
        // its line breaks, so one lost break is about 0.015, under the bound of 0.03.
        QCOMPARE(read.size(), lines.size());
    }

    void blankPageGivesNoLines()
    {
        QImage blank(800, 400, QImage::Format_RGB32);
        // A new QImage of a given size has undefined pixels, so the fill is what makes the page
        // blank.
        blank.fill(QColor(200, 200, 196));
        QVERIFY(m_engine.recognise(blank).isEmpty());
        QVERIFY(m_engine.recognise(QImage()).isEmpty());
    }

    // The window raises the flag when it closes during a run; a lowered flag
    // leaves the next run alone.
    void cancelledRunReadsNothing()
    {
        const QImage page = renderTextPage(kEnglish, QSize(1200, 400), {});
        // The engine is given the address, not the value, so lowering the flag below takes effect
        // without setting it again.
        std::atomic_bool cancelled{true};
        m_engine.setCancelFlag(&cancelled);
        QVERIFY(m_engine.recognise(page).isEmpty());
        cancelled = false;
        QVERIFY(!m_engine.recognise(page).isEmpty());
        // m_engine outlives the local flag; without this it would keep a pointer to a dead
        // variable.
        m_engine.setCancelFlag(nullptr);
    }

    void unloadedEngineReadsNothing()
    {
        // A separate engine, so that the failed load leaves the shared one as it is.
        TesseractEngine engine;
        QVERIFY(!engine.load(QStringLiteral("no_such_language")));
        QVERIFY(engine.recognise(renderTextPage(kEnglish, QSize(1200, 400), {})).isEmpty());
    }

    void lineHeightAndScale_data()
    {
        QTest::addColumn<int>("fontPixelSize");
        QTest::addColumn<double>("angle");
        QTest::newRow("16 px") << 16 << 0.0;
        QTest::newRow("38 px turned") << 38 << 3.0;
        QTest::newRow("110 px") << 110 << 0.0;
    }
    void lineHeightAndScale()
    {
        QFETCH(int, fontPixelSize);
        QFETCH(double, angle);
        TextPageStyle style;
        style.fontPixelSize = fontPixelSize;
        style.angleDegrees = angle;
        const QImage page = renderTextPage(kChinese, QSize(fontPixelSize * 26, fontPixelSize * 10), style);
        // The bounds follow the font: at 38 px the measured height must lie between 26.6 and 51.3.
        // The turned row shows that a 3 degree slope does not smear neighbouring lines into one
        // tall one.
        const int height = OcrImagePrep::typicalLineHeight(OcrImagePrep::toGrey(page));
        // Ink of a CJK line spans about the font's pixel size.
        QVERIFY2(height >= fontPixelSize * 0.7 && height <= fontPixelSize * 1.35, qPrintable(QString::number(height)));
        // Whatever the font size, the prepared page must have lines within a third of the target
        // height. It is measured again on the result, not worked out from the scale.
        const QImage prepared = OcrImagePrep::prepare(page);
        QCOMPARE(prepared.format(), QImage::Format_Grayscale8);
        const int preparedHeight = OcrImagePrep::typicalLineHeight(prepared);
        QVERIFY2(qAbs(preparedHeight - OcrImagePrep::kTargetLineHeight) <= OcrImagePrep::kTargetLineHeight / 3,
                 qPrintable(QString::number(preparedHeight)));
    }

    void scaleIsBounded()
    {
        // Height 0 stands for a page where no line was found, which keeps its size. A height two
        // pixels off the target is also left alone, and extreme heights stop at the scale limits.
        QCOMPARE(OcrImagePrep::scaleFor(0, QSize(100, 100)), 1.0);
        QCOMPARE(OcrImagePrep::scaleFor(OcrImagePrep::kTargetLineHeight + 2, QSize(100, 100)), 1.0);
        QCOMPARE(OcrImagePrep::scaleFor(1, QSize(100, 100)), OcrImagePrep::kMaxScale);
        QCOMPARE(OcrImagePrep::scaleFor(10000, QSize(100, 100)), OcrImagePrep::kMinScale);
        // Lines of 5 px ask for enlarging, but the page already has 48 million pixels, so the
        // pixel limit has to win. The factor 1.001 leaves room for floating-point rounding.
        const double big = OcrImagePrep::scaleFor(5, QSize(8000, 6000));
        QVERIFY(8000 * big * 6000 * big <= OcrImagePrep::kMaxPixels * 1.001);
    }

    void textCleanup_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("clean");
        QTest::newRow("chinese blanks") << QStringLiteral("今 天 我 们") << QStringLiteral("今天我们");
        QTest::newRow("punctuation") << QStringLiteral("你 好 ， 世 界 。") << QStringLiteral("你好，世界。");
        QTest::newRow("latin kept") << QStringLiteral("hello  world") << QStringLiteral("hello world");
        // Blanks go between Chinese characters and around full-width marks, but stay where Chinese
        // meets a digit or a Latin word.
        QTest::newRow("mixed") << QStringLiteral("第 3 课 ： Python 入 门") << QStringLiteral("第 3 课：Python 入门");
        QTest::newRow("blank line") << QStringLiteral("  \t ") << QString();
        // ASCII marks turn full-width in Chinese text and take the blank next to them along; the
        // next row shows that Latin text keeps its own.
        QTest::newRow("ascii colon after chinese") << QStringLiteral("第3课: Python (共45分钟)")
                                                   << QStringLiteral("第3课：Python（共45分钟）");
        QTest::newRow("ascii kept in latin") << QStringLiteral("Note: f(x) = 1, ok?")
                                             << QStringLiteral("Note: f(x) = 1, ok?");
    }
    void textCleanup()
    {
        QFETCH(QString, raw);
        QFETCH(QString, clean);
        const QStringList cleaned = OcrTextCleanup::cleanLines({raw});
        // value(0) gives a null string when the list is empty, and that equals the expected
        // QString() of the "blank line" row, whose only line is dropped.
        QCOMPARE(cleaned.value(0), clean);
    }

    void cleanLinesDropsEmptyOnes()
    {
        QCOMPARE(OcrTextCleanup::cleanLines({QStringLiteral(" a "), QStringLiteral(" "), QStringLiteral("中 文")}),
                 (QStringList{QStringLiteral("a"), QStringLiteral("中文")}));
    }
};

// Not the guiless variant: with Qt Gui linked, this creates the GUI application that Qt's fonts
// need.
QTEST_MAIN(TestTesseractEngine)
#include "tst_tesseractengine.moc"
