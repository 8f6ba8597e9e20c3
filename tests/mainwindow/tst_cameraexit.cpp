// The camera threads when the display goes away first (a logout that ends the X
// server before the program): Qt ends the program through exit(), with the capture
// and the watcher still running, and they must not touch the globals that exit()
// takes apart. The whole program runs, on an X server of its own that the test ends.
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestCameraExit : public QObject
{
    Q_OBJECT
private:
    // An X server of its own; its display number once it is up.
    static QString startServer(QProcess &server)
    {
        server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                              QStringLiteral("0"), QStringLiteral("1280x720x24"),
                                              QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!server.waitForStarted(60000))
            return QString();
        QByteArray number;
        while (!number.contains('\n') && server.waitForReadyRead(60000))
            number += server.readAllStandardOutput();
        return QString::fromLatin1(number.trimmed());
    }

private slots:
    void lostDisplayEndsTheProgramWithoutACrash_data()
    {
        QTest::addColumn<QString>("behaviour");
        QTest::newRow("live camera") << QStringLiteral("ok");
        QTest::newRow("hung camera") << QStringLiteral("hang-after=10");
    }
    void lostDisplayEndsTheProgramWithoutACrash()
    {
        QFETCH(QString, behaviour);
        QTemporaryDir dir;
        const QString cameras = dir.filePath(QStringLiteral("cameras.txt"));
        QFile file(cameras);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("/dev/video10;USB Camera: Doc;1bcf2289;1920x1080;%1\n"
                                  "/dev/video11;USB Camera: Webcam;;1280x720\n")
                       .arg(behaviour)
                       .toUtf8());
        file.close();
        // The crash came in some of the tries only: the thread had to be inside the
        // globals at the moment they went.
        for (int attempt = 0; attempt < 3; ++attempt) {
            QProcess server;
            const QString display = startServer(server);
            QVERIFY2(!display.isEmpty(), "Xvfb did not start");
            QProcess program;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + display);
            environment.insert(QStringLiteral("ZOVOZ_SIMULATED_CAMERAS"), cameras);
            environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("zovoz.mainwindow.debug=true"));
            program.setProcessEnvironment(environment);
            program.setProcessChannelMode(QProcess::MergedChannels);
            program.start(QStringLiteral(ZOVOZ_BINARY_DIR "/bin/NuvikZovoz"), QStringList());
            QVERIFY(program.waitForStarted(60000));
            QByteArray output;
            QTRY_VERIFY_WITH_TIMEOUT((output += program.readAll()).contains("live picture: first frame"), 60000);
            server.terminate();
            QVERIFY(server.waitForFinished(60000));
            QVERIFY(program.waitForFinished(60000));
            output += program.readAll();
            QVERIFY2(program.exitStatus() == QProcess::NormalExit, output.right(2000).constData());
            QCOMPARE(program.exitCode(), 1); // Qt's own code for a lost display
        }
    }
};

QTEST_MAIN(TestCameraExit)
#include "tst_cameraexit.moc"
