// A picture's ink as a file: it reads back exactly as written (lines, curves, pens
// in the picture's own terms), and bytes that are not a whole, sound ink file are
// refused without reading past what is there.
#include "canvas/inkfile.h"

#include <QDataStream>
#include <QtTest>

#include <limits>

namespace {
// The two strokes differ in element kind, colour, opacity and width, so a mix-up between strokes
// shows. A width such as 0.0075 has no exact binary form, and storing it as a float would lose
// enough to fail the width comparison.
StrokePaths sampleInk()
{
    StrokePaths ink;
    StrokePaths::Stroke line;
    line.path.moveTo(0.1, 0.2);
    line.path.lineTo(0.35, 0.25);
    line.path.lineTo(0.5, 0.125);
    line.pen = QPen(QColor(247, 56, 89), 0.0075, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    StrokePaths::Stroke curve;
    curve.path.moveTo(0.9, 0.6);
    curve.path.cubicTo(0.8, 0.7, 0.6, 0.65, 0.55, 0.5);
    curve.pen = QPen(QColor(0, 0, 255, 128), 0.02, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    ink.strokes << line << curve;
    return ink;
}

// A header claiming `strokes` strokes, then one stroke of `elements` elements with
// whatever coordinates are given.
QByteArray handMade(quint32 strokes, quint32 elements, const QList<double> &coordinates, double width = 0.01)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Doubles go out as 8 bytes, so the header takes 10 bytes, the stroke's colour, width and
    // count 16, and an element 17: handMade(1, 2, {0, 0, 1, 1}) is 60 bytes long.
    out.setFloatingPointPrecision(QDataStream::DoublePrecision);
    out << quint32(0x5A494E4B) << quint16(1) << strokes << quint32(0xff000000) << width << elements;
    // The first pair is tagged 0 and later ones 1. The claimed count is not checked against the
    // pairs written, which lets a caller make the two disagree.
    for (int i = 0; i + 1 < coordinates.size(); i += 2)
        out << quint8(i == 0 ? 0 : 1) << coordinates.at(i) << coordinates.at(i + 1);
    return bytes;
}
} // namespace

class TestInkFile : public QObject
{
    Q_OBJECT
private slots:
    void readsBackAsWritten()
    {
        const StrokePaths ink = sampleInk();
        StrokePaths read;
        QVERIFY(InkFile::decode(InkFile::encode(ink), &read));
        QCOMPARE(read.strokes.size(), 2);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(read.strokes.at(i).path, ink.strokes.at(i).path);
            QCOMPARE(read.strokes.at(i).pen.color(), ink.strokes.at(i).pen.color());
            QCOMPARE(read.strokes.at(i).pen.widthF(), ink.strokes.at(i).pen.widthF());
            QCOMPARE(read.strokes.at(i).pen.capStyle(), Qt::RoundCap);
        }
        // The target still holds two strokes here, so an empty result proves that decoding
        // replaces what was there instead of adding to it.
        QVERIFY(InkFile::decode(InkFile::encode(StrokePaths()), &read));
        QVERIFY(read.isEmpty());
        // The hand-made file of the refusals below, sound.
        QVERIFY(InkFile::decode(handMade(1, 2, {0, 0, 1, 1}), &read));
        QCOMPARE(read.strokes.size(), 1);
    }

    void damagedBytesAreRefused_data()
    {
        // NaN compares false with any bound, so a range check has to be phrased to refuse it.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const QByteArray whole = InkFile::encode(sampleInk());
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("cut short") << whole.left(whole.size() - 5);
        QTest::newRow("bytes after the end") << whole + QByteArray(1, 'x');
        QTest::newRow("another file") << QByteArray("\x89PNG\r\n\x1a\n0000000000000000", 24);
        // One stroke's bytes follow this count, so it cannot be taken as an amount to reserve or
        // loop over.
        QTest::newRow("four billion strokes") << handMade(0xffffffffu, 2, {0, 0, 1, 1});
        QTest::newRow("four billion elements") << handMade(1, 0xffffffffu, {0, 0, 1, 1});
        QTest::newRow("a path of nothing") << handMade(1, 0, {});
        QTest::newRow("not a number") << handMade(1, 2, {0, 0, nan, 1});
        QTest::newRow("far off the picture") << handMade(1, 2, {0, 0, 1e300, 1});
        // The same bytes with the default width of 0.01 decode in readsBackAsWritten(), so the
        // sign of the width alone causes this refusal.
        QTest::newRow("negative pen") << handMade(1, 2, {0, 0, 1, 1}, -1.0);
    }
    void damagedBytesAreRefused()
    {
        QFETCH(QByteArray, bytes);
        // Starting from a filled target makes the last check meaningful: a refusal must also empty
        // it.
        StrokePaths read = sampleInk();
        QVERIFY(!InkFile::decode(bytes, &read));
        QVERIFY(read.isEmpty());
    }
};

QTEST_MAIN(TestInkFile)
#include "tst_inkfile.moc"
