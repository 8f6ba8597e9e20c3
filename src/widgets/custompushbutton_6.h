#pragma once
// An icon above a centred text, without state colours (recognition toolbar).
#include "widgets/custompushbutton.h"

class QLabel;

class CustomPushButton_6 : public CustomPushButton
{
    Q_OBJECT
public:
    explicit CustomPushButton_6(QWidget *parent = nullptr);

    void mSetIcon(const QPixmap &pixmap);
    void mSetIconSize(const QSize &size);
    void mSetText(const QString &text);
    void mSetTextColor(const QColor &color);

    QLabel *iconLabel() const { return m_iconLabel; }
    QLabel *textLabel() const { return m_textLabel; }

private:
    QLabel *m_iconLabel = nullptr;
    QLabel *m_textLabel = nullptr;
};

// The role name that new code uses (the numbered name is the one the forms know).
using CaptionedIconButton = CustomPushButton_6;
