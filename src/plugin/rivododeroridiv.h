#pragma once
// The plug-in form of the program: the same main window, embedded in a host.
#include "plugin/rivododeroridiv_interface.h"

#include <QPointer>

class MainWidget;

class RivododeroRidiv : public RivododeroRidiv_Interface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QGenericPluginFactoryInterface" FILE "rivododeroridiv.json")
    Q_INTERFACES(RivododeroRidiv_Interface)

public:
    explicit RivododeroRidiv(QObject *parent = nullptr);

    QWidget *create(QWidget *parent, const QString &slot) override;
    void showWidget() override;

private:
    QPointer<MainWidget> m_mainWidget;
};
