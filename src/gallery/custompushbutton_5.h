#pragma once
// A camera row of the gallery: number, camera icon and the camera's description.
#include <QFont>
#include <QPushButton>
#include <QRect>
#include <QString>

class CustomPushButton_5 : public QPushButton
{
    Q_OBJECT
public:
    CustomPushButton_5(const QString &text, QWidget *parent = nullptr);

    void setIndex(int index);
    int getIndex() const { return m_index; }
    QString description() const { return m_text; }
    // Where the description is drawn, and the description as drawn there: a name
    // too long for the row ends in an ellipsis (the whole name is the tool tip).
    QRect textRect() const;
    QFont textFont() const;
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect innerRect() const;
    QRect iconRect() const;

    QString m_text;
    int m_index = 0;
};

// The role name that new code uses (the numbered name is the one the forms know).
using CameraRowButton = CustomPushButton_5;
