/*
 * Stacks two pages in one window: a board with a status label and a button, and the camera widget
 * made by a plug-in. loadPlugin() has to succeed before the button is enabled and showCamera() has
 * any effect. The plug-in's leave signal comes back to onCameraHidden(), which returns to the
 * board and updates the count in the label.
 */
#include "whiteboardhost.h"

#include "plugin/rivododeroridiv_interface.h"

#include <QLabel>
#include <QPluginLoader>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

WhiteboardHost::WhiteboardHost(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Whiteboard host"));
    m_pages = new QStackedLayout(this);

    auto *board = new QWidget;
    board->setObjectName(QStringLiteral("whiteboardPage"));
    board->setStyleSheet(QStringLiteral("background: #f4f4ef;"));
    auto *boardLayout = new QVBoxLayout(board);
    m_status = new QLabel(QStringLiteral("Whiteboard"));
    m_status->setAlignment(Qt::AlignCenter);
    m_showCameraButton = new QPushButton(QStringLiteral("展台"));
    m_showCameraButton->setObjectName(QStringLiteral("showCameraButton"));
    m_showCameraButton->setEnabled(false);
    boardLayout->addWidget(m_status, 1);
    boardLayout->addWidget(m_showCameraButton, 0, Qt::AlignHCenter);
    connect(m_showCameraButton, &QPushButton::clicked, this, &WhiteboardHost::showCamera);

    // Added first, so the board has index 0, which onCameraHidden() relies on.
    m_pages->addWidget(board);
}

bool WhiteboardHost::loadPlugin(const QString &path, QString *error)
{
    // Destroying the loader does not unload the library, so m_plugin stays valid after this
    // returns.
    QPluginLoader loader(path);
    QObject *instance = loader.instance();
    // The cast gives null both when loading failed and when the object lacks the interface;
    // instance then tells which message to report.
    m_plugin = qobject_cast<RivododeroRidiv_Interface *>(instance);
    if (!m_plugin) {
        *error = instance ? QStringLiteral("not a camera plug-in") : loader.errorString();
        return false;
    }
    // The plug-in connects its leave signal to a slot of the widget it is given.
    m_cameraWindow = m_plugin->create(this, QString::fromLatin1(SLOT(onCameraHidden())));
    m_pages->addWidget(m_cameraWindow);
    m_showCameraButton->setEnabled(true);
    return true;
}

void WhiteboardHost::showCamera()
{
    if (!m_plugin)
        return;
    m_pages->setCurrentWidget(m_cameraWindow);
    m_plugin->showWidget();
}

void WhiteboardHost::onCameraHidden()
{
    ++m_cameraHiddenCount;
    if (m_cameraWindow)
        m_cameraWindow->hide();
    m_pages->setCurrentIndex(0);
    m_status->setText(QStringLiteral("Whiteboard (back from the camera %1 time(s))").arg(m_cameraHiddenCount));
}
