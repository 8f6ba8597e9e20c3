#pragma once
// Menu row button: icon and text side by side, centred, on a rounded background
// that shows hover and checked state, with a greyed look while disabled.
#include "widgets/custompushbutton.h"

#include <QColor>
#include <QPixmap>

class QLabel;

class CustomPushButton_3 : public CustomPushButton
{
    Q_OBJECT
public:
    explicit CustomPushButton_3(QWidget *parent = nullptr);

    void mSetText(const QString &text, const QColor &normal, const QColor &checked);
    void mSetColor(const QColor &normal, QColor hover, const QColor &checked);
    void mSetIcon(const QPixmap &normal, const QPixmap &checked = QPixmap());
    void mSetIconSize(QSize size);
    void mSetTextSize(QSize size);
    void mSetFont(const QFont &font);
    void mSetRadius(int radius);
    void mSetEnabled(bool enabled, const QPixmap &disabledIcon, const QColor &disabledTextColour);

    QLabel *iconLabel() const { return m_iconLabel; }
    QLabel *textLabel() const { return m_textLabel; }
    bool isHovered() const { return m_hovered; }
    // The colour the background is painted with in the present state.
    QColor currentFill() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private slots:
    void onBtnToggled(bool checked);

private:
    void showIcon(const QPixmap &pixmap);
    void setTextColour(const QColor &colour);

    QLabel *m_iconLabel = nullptr;
    QLabel *m_textLabel = nullptr;
    QColor m_normalBackground;
    QColor m_hoverBackground;
    QColor m_checkedBackground;
    QPixmap m_normalIcon;
    QPixmap m_checkedIcon;
    QColor m_normalTextColor;
    QColor m_checkedTextColor;
    bool m_hovered = false;
    int m_radius = 0;
};

// The role name that new code uses (the numbered name is the one the forms know).
using MenuRowButton = CustomPushButton_3;
