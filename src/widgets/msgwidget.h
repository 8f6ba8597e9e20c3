#pragma once
// The about panel: logo, heading, the maker's facts and the version on a picture
// background, with a close button. Unlike the rest of the interface it scales with
// the fractional factor screen width / 1920.
#include <QList>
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
    // Sizes and places the children for the screen's fractional factor, or for a
    // smaller one where the panel must fit a smaller area.
    void resize();
    void resize(double factor);
    double factor() const { return m_factor; }
    void setBackground(const QString &resourcePath);
    // The keyboard commands, one per line, listed under "快捷键" (empty: no such line).
    void setShortcutText(const QString &text);
    QString background() const { return m_background; }

    CustomPushButton *closeButton() const { return m_closeButton; }

    // A design length times the fractional factor, truncated.
    static int scaled(int design, double factor);
    static QRect scaledRect(const QRect &design, double factor);
    static QSize panelSizeForScreenWidth(int screenWidth);
    // The screen's factor, or the largest smaller one at which the panel fits area
    // (an empty area leaves the factor as it is).
    static double factorToFit(double screenFactor, const QSize &area);

signals:
    void closed();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *addLabel(const QString &objectName, const QString &text, const QColor &colour);
    void place(QWidget *child, const QRect &design, int fontPixelSize, double factor);
    void placeFacts();

    // The facts' column: rows of caption and value, left of the shortcut column.
    static constexpr int kFactLeft = 144;
    static constexpr int kFactWidth = 480;
    static constexpr int kFirstFactTop = 362;
    static constexpr int kFactPitch = 110;

    struct Fact
    {
        QLabel *caption;
        QLabel *value;
        QString text;
    };
    QList<Fact> m_facts;
    double m_factor = 1.0;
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
