#pragma once
// Toolbar button: an icon above an optional text on a rounded background whose
// colour shows hover and checked state. A press on a button that is already
// checked is reported as checkedClicked(), so that a toolbar can reopen the panel
// of the tool that is already chosen.
#include "widgets/custompushbutton.h"

#include <QColor>
#include <QPixmap>

class QLabel;
class QVBoxLayout;

class CustomPushButton_1 : public CustomPushButton
{
    Q_OBJECT
public:
    explicit CustomPushButton_1(QWidget *parent = nullptr);

    void mSetIcon(const QPixmap &normal, const QPixmap &checked = QPixmap(),
                  const QPixmap &hover = QPixmap());
    void mSetColor(const QColor &hover, const QColor &normal, const QColor &checked);
    void mSetText(const QString &text, const QColor &normal, const QColor &checked);
    void mSetFont(const QFont &font);
    void mSetIconSize(const QSize &size);
    void mSetRadius(int radius);
    void mSetEnabled(bool enabled, const QColor &disabledTextColour);

    QLabel *iconLabel() const { return m_iconLabel; }
    QLabel *textLabel() const { return m_textLabel; }
    bool isHovered() const { return m_hovered; }
    int radius() const { return m_radius; }

signals:
    void checkedClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private slots:
    void onBtnToggled(bool checked);

private:
    void showIcon(const QPixmap &pixmap);

    QVBoxLayout *m_layout = nullptr;
    QLabel *m_iconLabel = nullptr;
    QLabel *m_textLabel = nullptr;
    QColor m_normalTextColor;
    QColor m_checkedTextColor;
    QPixmap m_normalIcon;
    QPixmap m_checkedIcon;
    QPixmap m_hoverIcon;
    QColor m_normalBackground;
    QColor m_hoverBackground;
    QColor m_checkedBackground;
    int m_radius = 0;
    bool m_hovered = false;
    qint64 m_shownIconKey = 0;
};

// The role name that new code uses (the numbered name is the one the forms know).
using ToolbarButton = CustomPushButton_1;
