// Entry of the stand-alone program: single instance, update check, main window.
#include "app/logging.h"
#include "app/runtimedir.h"
#include "app/singleinstanceguard.h"
#include "mainwindow/mainwidget.h"
#include "update/applicationstart.h"
#include "update/getupdatezip.h"

#include <QApplication>
#include <QProcess>

int main(int argc, char *argv[])
{
    // Must come before the guard, whose key file path is built from this variable.
    ensureRuntimeDir();
    // Qt reads this attribute while the application object is built, so it has to be set first.
    QCoreApplication::setAttribute(Qt::AA_DisableHighDpiScaling, true);
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(images);

    SingleInstanceGuard guard;
    if (!guard.tryAcquire()) {
        qCDebug(lcApp) << "another instance is running";
        return 0;
    }

    auto *splash = new ApplicationStart(nullptr);
    splash->show();
    if (splash->checkUpdate()) {
        auto *dialog = new GetUpdateZip(QStringLiteral("新版本升级"), splash->getDownloadUrl(), nullptr);
        splash->hide();
        dialog->show();
        if (splash->isConstraint())
            dialog->installAuto();
        // A result of 1 replaces this process with a fresh start of the executable; any other
        // result goes on to the main window.
        if (dialog->exec() == 1) {
            // The guard is given up first, or the new process could find it held and end at once.
            guard.release();
            QProcess::startDetached(QCoreApplication::applicationFilePath(), QStringList());
            delete dialog;
            delete splash;
            return 0;
        }
        dialog->hide();
        delete dialog;
    }

    auto *window = new MainWidget(nullptr);
    window->show();
    splash->hide();
    const int status = app.exec();
    // The widgets are deleted while app still exists, as Qt requires.
    delete window;
    delete splash;
    guard.release();
    return status;
}
