#pragma once
// What a whiteboard host knows of the camera plug-in: build the camera window into
// one of its widgets, and show it whenever the teacher switches to the camera.
#include <QObject>
#include <QString>

class QWidget;

class RivododeroRidiv_Interface : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~RivododeroRidiv_Interface() override = default;

    // Builds the camera window as a child of parent. slot is the host's slot in
    // SLOT() form; it is called when the teacher leaves the camera view.
    virtual QWidget *create(QWidget *parent, const QString &slot) = 0;
    // Shows the camera window and opens the preferred camera; nothing before create().
    virtual void showWidget() = 0;
};

#define RivododeroRidiv_Interface_iid "RivododeroRidiv.Plugin.Interface"
Q_DECLARE_INTERFACE(RivododeroRidiv_Interface, RivododeroRidiv_Interface_iid)
