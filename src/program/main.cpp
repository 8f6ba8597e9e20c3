// Entry of the stand-alone program: single instance, update check, main window.
#include "app/deployconfig.h"
#include "app/languagechoice.h"
#include "app/logging.h"
#include "app/runtimedir.h"
#include "app/singleinstancechannel.h"
#include "app/singleinstanceguard.h"
#include "app/terminationsignals.h"
#include "app/translations.h"
#include "app/usersettings.h"
#include "mainwindow/mainwidget.h"
#include "update/applicationstart.h"
#include "update/getupdatezip.h"
#include "update/installcommand.h"
#include "update/updaterefusal.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

// The new version starts from this process: as this teacher, with this session's
// environment (input method, session bus) and working folder. The launcher finds
// the program where the install put it; without one, the program's own path,
// taken before the install replaced its folder.
static void startNewVersion(const QString &programPath)
{
    const QString launcher = DeployConfig::updateLauncher();
    const QString started = QFileInfo(launcher).isExecutable() ? launcher : programPath;
    if (!QProcess::startDetached(started, QStringList(), QDir::currentPath()))
        qCWarning(lcUpdate) << "update: the new version could not be started:" << started;
}

int main(int argc, char *argv[])
{
    ensureRuntimeDir();
    QCoreApplication::setAttribute(Qt::AA_DisableHighDpiScaling, true);
    // No widget of the program draws with OpenGL. Without this every top-level
    // window asks for a surface that could, and the first one loads the GL driver
    // stack (Mesa with LLVM), a third of a second before the splash appears.
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets, true);
    // Qt's own answer to a logout closes every window, which would put the unsaved
    // photos question in the logout's way; the window answers for itself instead.
    QGuiApplication::setFallbackSessionManagementEnabled(false);
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(images);
    Translations::installForProgram(LanguageChoice::fromEnvironment(QProcessEnvironment::systemEnvironment()), &app);

    SingleInstanceGuard guard;
    SingleInstanceChannel channel;
    if (!guard.tryAcquire()) {
        // Started again from the menu while the window is minimised or hidden behind
        // others: the teacher wants that window, not a silent nothing.
        const bool asked = channel.askToRaise();
        qCDebug(lcApp) << "another instance is running;" << (asked ? "asked it to come forward" : "it did not answer");
        return 0;
    }
    channel.listen();
    const QString programPath = QCoreApplication::applicationFilePath();
    InstallCommand::removeStaleDownloads(InstallCommand::downloadRoot());

    auto *splash = new ApplicationStart(nullptr);
    splash->show();
    if (splash->checkUpdate()
        && !UpdateRefusal::refusedOn(UserSettings::ensureFile(), splash->getVersion(), QDate::currentDate())) {
        auto *dialog = new GetUpdateZip(QCoreApplication::translate("main", "新版本升级"), splash->getDownloadUrl(), nullptr);
        dialog->setOfferedVersion(splash->getVersion());
        splash->hide();
        dialog->show();
        if (splash->isConstraint())
            dialog->installAuto();
        if (dialog->exec() == 1) {
            guard.release();
            startNewVersion(programPath);
            delete dialog;
            delete splash;
            return 0;
        }
        dialog->hide();
        delete dialog;
    }

    auto *window = new MainWidget(nullptr);
    QObject::connect(&channel, &SingleInstanceChannel::raiseRequested, window, &MainWidget::bringToFront);
    QObject::connect(window, &MainWidget::quitRequested, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::received, window, &MainWidget::endForSessionEnd);
    window->show();
    splash->hide();
    const int status = app.exec();
    delete window;
    delete splash;
    guard.release();
    return status;
}
