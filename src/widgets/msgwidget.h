#pragma once
// The about panel: logo, heading, the maker's facts and the version on a picture
// background, with a close button. Unlike the rest of the interface it scales with
// the fractional factor screen width / 1920.
#include <QRect>
#include <QString>
#include <QWidget>

class QLabel;
class CustomPushButton;

class MsgWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kDesignWidth = 1645;
    static constexpr int kDesignHeight = 963;

    explicit MsgWidget(QWidget *parent = nullptr);

    void initWidget();
    void resize();
    void setBackground(const QString &resourcePath);
    // The keyboard commands, one per line, listed under "快捷键" (empty: no such line).
    void setShortcutText(const QString &text);
    QString background() const { return m_background; }

    CustomPushButton *closeButton() const { return m_closeButton; }

    // A design length times the fractional factor, truncated.
    static int scaled(int design, double factor);
    static QRect scaledRect(const QRect &design, double factor);
    static QSize panelSizeForScreenWidth(int screenWidth);

signals:
    void closed();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *addLabel(const QString &objectName, const QString &text, const QColor &colour);
    void place(QWidget *child, const QRect &design, int fontPixelSize, double factor);

    QString m_background;
    CustomPushButton *m_closeButton = nullptr;
    QLabel *m_logo = nullptr;
    QLabel *m_heading = nullptr;
    QLabel *m_copyrightCaption = nullptr;
    QLabel *m_copyrightValue = nullptr;
    QLabel *m_addressCaption = nullptr;
    QLabel *m_addressValue = nullptr;
    QLabel *m_telephoneCaption = nullptr;
    QLabel *m_telephoneValue = nullptr;
    QLabel *m_webCaption = nullptr;
    QLabel *m_webValue = nullptr;
    QLabel *m_versionCaption = nullptr;
    QLabel *m_versionValue = nullptr;
    QLabel *m_shortcutCaption = nullptr;
    QLabel *m_shortcutValue = nullptr;
};
