#include "plugin/rivododeroridiv.h"

#include "app/globals.h"
#include "app/languagechoice.h"
#include "app/logging.h"
#include "app/translations.h"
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
    // The window's children read the flag and their texts while they are built; the
    // catalogues leave the host's application together with the window.
    e_EmbeddedToWhiteBoard = true;
    auto *catalogues = new QObject;
    Translations::installForPlugin(LanguageChoice::fromEnvironment(QProcessEnvironment::systemEnvironment()),
                                   catalogues);
    m_mainWidget = new MainWidget(parent);
    catalogues->setParent(m_mainWidget);
    if (!QObject::connect(m_mainWidget, SIGNAL(hideWidget()), parent, slot.toLatin1().constData()))
        qCWarning(lcApp) << "the host's slot could not be connected:" << slot;
    return m_mainWidget;
}

void RivododeroRidiv::showWidget()
{
    if (m_mainWidget)
        m_mainWidget->show();
}
