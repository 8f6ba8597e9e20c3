#include "update/getupdatezip.h"

GetUpdateZip::GetUpdateZip(const QString &title, const QString &downloadAddress, QWidget *parent)
    : QWidget(parent), m_downloadAddress(downloadAddress)
{
    setWindowTitle(title);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
}

int GetUpdateZip::exec()
{
    m_result = 0;
    return m_result;
}

void GetUpdateZip::installAuto()
{
}
