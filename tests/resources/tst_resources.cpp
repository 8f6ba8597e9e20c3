// Every picture the program looks up must be compiled in, under the exact name the
// code uses, at the size the layouts expect ("@2x" pictures at twice the design size).
#include <QImage>
#include <QImageReader>
#include <QtTest>

class TestResources : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { Q_INIT_RESOURCE(images); }

    void namedPicture_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size"); // in pixels; invalid where no size is laid down

        const QSize any;
        auto twice = [](int w, int h) { return QSize(2 * w, 2 * h); };
        const struct { const char *name; QSize size; } pictures[] = {
            // Drawing toolbar, picture control toolbar and its menu: 50 × 50 icons.
            {"yidong@2x.png", twice(50, 50)}, {"yidong2@2x.png", twice(50, 50)},
            {"bichu_1@2x.png", twice(50, 50)}, {"bichu_2@2x.png", twice(50, 50)},
            {"cachu_1@2x.png", twice(50, 50)}, {"cachu_2@2x.png", twice(50, 50)},
            {"chexiao_1@2x.png", twice(50, 50)}, {"huifu_1@2x.png", twice(50, 50)},
            {"wenzishibie@2x.png", twice(50, 50)}, {"paizhao@2x.png", twice(50, 50)},
            {"gengduo_1@2x.png", twice(50, 50)}, {"jietu@2x.png", twice(50, 50)},
            {"xuanzhuan@2x.png", twice(50, 50)}, {"xuanzhuan2@2x.png", twice(50, 50)},
            {"suofang@2x.png", twice(50, 50)}, {"suofang2@2x.png", twice(50, 50)},
            // Left toolbar (30 × 30) and main menu (32 × 32).
            {"caidan_1@2x.png", twice(30, 30)}, {"caidan_2@2x.png", twice(30, 30)},
            {"zuixiaohua_1@2x.png", twice(30, 30)},
            {"shebei@2x.png", twice(32, 32)}, {"shebei2@2x.png", twice(32, 32)},
            {"fenbianlv@2x.png", twice(32, 32)}, {"fenbianlv2@2x.png", twice(32, 32)},
            {"guanyu@2x.png", twice(32, 32)}, {"tuichu@2x.png", twice(32, 32)},
            // Right toolbar, side switch, gallery items.
            {"qiehuan_1@2x.png", twice(17, 18)}, {"qiehuan2_1@2x.png", twice(17, 18)},
            {"zhankai_1@2x.png", twice(20, 20)}, {"zhankai2_1@2x.png", twice(20, 20)},
            {"duibi@2x.png", twice(30, 30)}, {"baocun@2x.png", twice(30, 30)},
            {"xuanxiang1@2x.png", twice(20, 20)}, {"xuanxiang2@2x.png", twice(20, 20)},
            {"shanchu@2x.png", twice(17, 17)},
            {"shexiangtou@2x.png", twice(34, 41)}, {"shexiangtou2@2x.png", twice(34, 41)},
            // Export, recognition, dialogs.
            {"daochu@2x.png", twice(58, 58)},
            {"mbox/guanbi@2x.png", twice(18, 18)}, {"mbox/guanbi2@2x.png", twice(18, 18)},
            {"yuansu1@2x.png", twice(30, 30)}, {"yuansu2@2x.png", twice(30, 30)},
            {"guanbi@2x.png", twice(18, 18)}, {"wujieguo@2x.png", twice(96, 110)},
            {"guanbi3@2x.png", twice(40, 40)}, {"guanbi2.png", QSize(42, 42)},
            // Comparison pane buttons over the picture.
            {"guanbi.png", QSize(56, 56)}, {"quanping.png", QSize(56, 56)}, {"shouqi.png", QSize(56, 56)},
            // Panels, backgrounds and logos.
            {"kongtai@2x.png", twice(68, 82)}, {"cachuzhuangtai@2x.png", twice(108, 144)},
            {"earse_handle.png", QSize(88, 38)}, {"beijing.png", QSize(1645, 963)},
            {"nuvikLogo.png", QSize(463, 76)}, {"icon@2x.png", twice(32, 32)},
            {"bg@2x.png", twice(584, 408)}, {"bf@2x.png", twice(584, 473)},
            {"application.ico", any},
        };
        for (const auto &picture : pictures)
            QTest::newRow(picture.name) << QString::fromLatin1(picture.name) << picture.size;
    }
    void namedPicture()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        const QImage image(":/images/" + name);
        QVERIFY2(!image.isNull(), qPrintable(name));
        if (size.isValid())
            QCOMPARE(image.size(), size);
        // Some lookups are written "://images/…"; they must reach the same picture.
        QCOMPARE(QImage("://images/" + name), image);
    }

    void windowIconLoads()
    {
        // A PNG under an ".ico" name: the reader must find it by its content.
        QImageReader reader(":/images/application.ico");
        const QImage icon = reader.read();
        QVERIFY2(!icon.isNull(), qPrintable(reader.errorString()));
        QVERIFY(icon.width() >= 64 && icon.width() == icon.height());
    }

    // The recognition busy box counts 1..121; the camera cover appends 0..49 to a
    // fixed name start without leading zeros (frame 12 → "loading_00012.png").
    void animationFrames()
    {
        for (int n = 1; n <= 121; ++n)
            QVERIFY2(!QImage(QStringLiteral(":/images/loading/%1.png").arg(n)).isNull(), qPrintable(QString::number(n)));
        for (int n = 0; n < 50; ++n)
            QVERIFY2(!QImage(QStringLiteral(":/images/loading_1/loading_000%1.png").arg(n)).isNull(),
                     qPrintable(QString::number(n)));
        QVERIFY(QFile::exists(":/images/loading_1/loading_00012.png"));
        QVERIFY(QFile::exists(":/images/loading_1/loading_0009.png"));
    }

    void framesDiffer()
    {
        // A spinner whose frames are all alike would look frozen.
        QCOMPARE(QImage(":/images/loading/1.png").size(), QImage(":/images/loading/61.png").size());
        QVERIFY(QImage(":/images/loading/1.png") != QImage(":/images/loading/61.png"));
        QVERIFY(QImage(":/images/loading_1/loading_0000.png") != QImage(":/images/loading_1/loading_00025.png"));
    }

    void desktopIconSet_data()
    {
        QTest::addColumn<int>("size");
        for (int size : {16, 24, 32, 48, 64, 128, 256, 512})
            QTest::newRow(qPrintable(QString::number(size))) << size;
    }
    void desktopIconSet()
    {
        QFETCH(int, size);
        const QString path = QStringLiteral(ZOVOZ_BINARY_DIR "/icons/hicolor/%1x%1/apps/com.nuvik.zovoz.png").arg(size);
        const QImage image(path);
        QVERIFY2(!image.isNull(), qPrintable(path));
        QCOMPARE(image.size(), QSize(size, size));
    }
};

QTEST_GUILESS_MAIN(TestResources)
#include "tst_resources.moc"
