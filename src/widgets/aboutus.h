#pragma once
// Transparent overlay over the whole main window that keeps the about panel
// centred and takes the clicks while it is open.
#include <QWidget>

class MsgWidget;

class AboutUs : public QWidget
{
    Q_OBJECT
public:
    explicit AboutUs(QWidget *parent = nullptr);

    void setMsgWidget(MsgWidget *panel);
    MsgWidget *msgWidget() const;

    // Builds the overlay and its panel over `window` with the given background,
    // shows it and lets it delete itself when the panel is closed. The panel is
    // centred in freeArea (the window's part that nothing must be hidden from; the
    // whole window when null), made smaller where it would not fit there.
    static AboutUs *showOver(QWidget *window, const QString &background = QStringLiteral(":/images/beijing.png"),
                             const QRect &freeArea = QRect());

    void setFreeArea(const QRect &area);
    QRect freeArea() const;

    static QPoint centredPosition(const QSize &overlay, const QSize &panel);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    MsgWidget *m_msgWidget = nullptr;
    QRect m_freeArea;
};
