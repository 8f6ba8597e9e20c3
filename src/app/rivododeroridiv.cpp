#include "app/rivododeroridiv.h"

#include "app/globals.h"
#include "app/logging.h"
#include "mainwindow/mainwidget.h"

// Q_INIT_RESOURCE may not be used inside a namespace or class scope.
static void initPluginResources() { Q_INIT_RESOURCE(images); }

RivododeroRidiv::RivododeroRidiv(QObject *parent)
    : RivododeroRidiv_Interface(parent)
{
}

QWidget *RivododeroRidiv::create(QWidget *parent, const QString &slot)
{
    initPluginResources();
    // The window's children read the flag while they are built.
    e_EmbeddedToWhiteBoard = true;
    m_mainWidget = new MainWidget(parent);
    if (!QObject::connect(m_mainWidget, SIGNAL(hideWidget()), parent, slot.toLatin1().constData()))
        qCWarning(lcApp) << "the host's slot could not be connected:" << slot;
    return m_mainWidget;
}

void RivododeroRidiv::showWidget()
{
    if (m_mainWidget)
        m_mainWidget->show();
}
