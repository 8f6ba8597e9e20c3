#pragma once
// Background page of the comparison mode; shows a prompt when no pane is left.
#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

class CustomWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CustomWidget(QWidget *parent = nullptr);

    void showText(const QString &text, const QFont &font, const QColor &color);
    void clearText();
    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QFont m_font;
    QColor m_color;
};
