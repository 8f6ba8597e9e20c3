#include "update/applicationstart.h"

ApplicationStart::ApplicationStart(QWidget *parent) : QWidget(parent)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
}

bool ApplicationStart::checkUpdate()
{
    return false;
}
