#pragma once
// Opens, one after another, every pop-up, panel and window the teacher can reach
// from the main window, and hands each state to a check before closing it again.
// The checks (titles, text fit) walk what is on the screen at that moment.
#include "mainwindowtesthelpers.h"

#include "gallery/exportfilewidget.h"
#include "gallery/imagemenu.h"
#include "gallery/maintoolbar_right.h"
#include "ocr/ocrwidget.h"
#include "ui_imagemenu.h"
#include "update/applicationstart.h"
#include "update/getupdatezip.h"
#include "ui_maintoolbar_right.h"
#include "widgets/messagebox_tip.h"

#include <QApplication>
#include <functional>

namespace MainWindowTest {

using TourCheck = std::function<void(const QString &step)>;

inline QWidget *visibleTopLevel(const char *className)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->inherits(className))
            return w;
    }
    return nullptr;
}

inline bool call(QObject *target, const char *slot)
{
    return QMetaObject::invokeMethod(target, slot);
}

inline void closePopups()
{
    while (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    QCoreApplication::processEvents();
}

inline QStringList recognisedLines()
{
    return {QStringLiteral("第一章 光的折射：光从一种介质斜射入另一种介质时，传播方向发生改变。"),
            QStringLiteral("The quick brown fox jumps over the lazy dog.")};
}

// The main window's own pop-ups and panels. The window must be shown; every step
// leaves it as it found it. A failed QVERIFY inside returns from the step only, so
// the caller checks QTest::currentTestFailed() afterwards.
inline void tourMainWindow(MainWidget *window, const TourCheck &check)
{
    check(QStringLiteral("main window"));
    if (QTest::currentTestFailed())
        return;

    QWidget *mainMenu = child<QWidget>(window, "menuMain");
    QVERIFY(QMetaObject::invokeMethod(window, "showMainMenu", Q_ARG(bool, true)));
    QTRY_VERIFY(mainMenu->isVisible());
    check(QStringLiteral("main menu"));
    QVERIFY(QMetaObject::invokeMethod(window, "showDeviceListMenu", Q_ARG(bool, true)));
    check(QStringLiteral("camera list"));
    QVERIFY(QMetaObject::invokeMethod(window, "showDeviceListMenu", Q_ARG(bool, false)));
    QVERIFY(QMetaObject::invokeMethod(window, "showResolutionListMenu", Q_ARG(bool, true)));
    check(QStringLiteral("resolution list"));
    QVERIFY(QMetaObject::invokeMethod(window, "showResolutionListMenu", Q_ARG(bool, false)));
    QVERIFY(QMetaObject::invokeMethod(window, "showMainMenu", Q_ARG(bool, false)));

    QVERIFY(call(window, "showAbout"));
    check(QStringLiteral("about box"));
    for (QWidget *about : window->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (about->inherits("AboutUs"))
            delete about;
    }

    QVERIFY(call(child<QObject>(window, "toolBarMidRight"), "showControlMenu"));
    QTRY_VERIFY(QApplication::activePopupWidget());
    check(QStringLiteral("control pop-up"));
    closePopups();

    QObject *drawing = child<QObject>(window, "toolBarMidLeft");
    for (const char *slot : {"onPenBtnClicked", "onEarseBtnClicked"}) {
        QVERIFY(call(drawing, slot)); // the first click chooses the tool,
        QVERIFY(call(drawing, slot)); // the second opens its panel
        QTRY_VERIFY(QApplication::activePopupWidget());
        check(QString::fromLatin1(slot));
        closePopups();
    }

    QVERIFY(call(window, "showCameraSettings"));
    QTRY_VERIFY(QApplication::activePopupWidget());
    check(QStringLiteral("camera settings"));
    closePopups();

    auto *right = child<MainToolBar_right>(window, "toolbarRight");
    right->showMenu();
    QTRY_VERIFY(!right->mIsHidden());
    check(QStringLiteral("gallery"));
    right->imageMenu()->form()->pShowCameraList->click();
    check(QStringLiteral("gallery cameras"));
    right->imageMenu()->form()->pShowImgList->click();
    right->hideMenu();

    // Comparing and saving swap the right toolbar's buttons for their strips; saving
    // everything ends in the export dialog's report.
    if (right->form()->pContrast->isEnabled()) {
        right->form()->pContrast->click();
        check(QStringLiteral("comparison"));
        right->form()->pCancelContrast->click();
        right->form()->pSave->click();
        ImageMenu *gallery = right->imageMenu();
        QTRY_VERIFY(gallery->isVisible());
        gallery->form()->checkBox->click();
        check(QStringLiteral("saving"));
        gallery->form()->pSave->click();
        QTRY_VERIFY(gallery->exportDialog() && gallery->exportDialog()->folderLabel()
                    && gallery->exportDialog()->folderLabel()->isVisible());
        check(QStringLiteral("export report"));
        delete gallery->exportDialog();
        if (!right->form()->frame_save->isHidden())
            right->form()->pCancelSave->click();
        right->hideMenu();
    }

    // Tips over the window, and the badge of a frozen picture.
    right->imageMenu()->addPictureFiles({QStringLiteral("/nonexistent/lesson.png")});
    auto *cameraTip = window->findChild<MessageBox_Tip *>(QStringLiteral("documentCameraTip"));
    QVERIFY(cameraTip);
    cameraTip->showFor(60000);
    window->freezeBadge()->show();
    check(QStringLiteral("tips"));
    right->imageMenu()->tip()->hide();
    cameraTip->hide();
    window->freezeBadge()->hide();

    QVERIFY(call(window, "showOCRWidget"));
    QTRY_VERIFY(visibleTopLevel("OCRWidget"));
    check(QStringLiteral("recognition overlay"));
    static_cast<OCRWidget *>(visibleTopLevel("OCRWidget"))->cancelByUser();
    QTRY_VERIFY(!visibleTopLevel("OCRWidget"));

    QVERIFY(QMetaObject::invokeMethod(window, "onOcrResult", Q_ARG(QStringList, recognisedLines())));
    QWidget *result = window->findChild<QWidget *>(QStringLiteral("OCRResultWidget"));
    QVERIFY(result && result->isVisible());
    check(QStringLiteral("recognition result"));
    delete result;
}

// The windows of the start: the splash and the update window.
inline void tourStartWindows(const TourCheck &check)
{
    ApplicationStart splash;
    splash.show();
    check(QStringLiteral("splash"));
    splash.hide();
    // The title as the program passes it, in the language of the run.
    GetUpdateZip update(QCoreApplication::translate("main", "新版本升级"),
                        QStringLiteral("http://127.0.0.1:9/none.zip"));
    update.show();
    check(QStringLiteral("update window"));
}

} // namespace MainWindowTest
