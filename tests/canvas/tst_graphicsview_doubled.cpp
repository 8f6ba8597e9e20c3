#include "app/globals.h"
#include "canvas/graphicsview.h"
#include "canvastesthelpers.h"

#include <QGraphicsPixmapItem>
#include <QtTest>

using namespace CanvasTest;

// On a screen twice the design width, stroke widths and the eraser's footprint
// double while the view's arithmetic stays in scene units.
class TestGraphicsViewDoubled : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { Q_INIT_RESOURCE(images); }

    void sizesDouble()
    {
        e_PenSize = 8;
        GraphicsView view;
        view.resize(3840, 2160);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(view.sceneRect(), QRectF(-9600, -5400, 19200, 10800));

        Scene *scene = view.scene();
        scene->drawStart(0, QPoint(0, 0));
        scene->drawMove(0, QPoint(20, 0));
        const QList<int> firstWidths = widthsOf(scene->strokeItems());
        QCOMPARE(*std::max_element(firstWidths.cbegin(), firstWidths.cend()), 15);
        for (int x = 40; x <= 400; x += 20)
            scene->drawMove(0, QPoint(x, 0));
        scene->drawEnd();
        QList<int> widths = widthsOf(scene->strokeItems());
        std::sort(widths.begin(), widths.end());
        QCOMPARE(widths.last(), 16);
        // Tapers to the doubled point width (one step less for a remainder piece).
        QVERIFY2(widths.first() == 4 || widths.first() == 3, qPrintable(QString::number(widths.first())));

        scene->earsePressed(0, QPoint(100, 100));
        QCOMPARE(scene->eraserCursor()->boundingRect().size(), QSizeF(216, 288));
        scene->earseRelease(0);
    }
};

QTEST_MAIN(TestGraphicsViewDoubled)
#include "tst_graphicsview_doubled.moc"
