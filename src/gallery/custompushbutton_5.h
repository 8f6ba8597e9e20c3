#pragma once
// A camera row of the gallery: number, camera icon and the camera's description.
#include <QPushButton>
#include <QString>

class CustomPushButton_5 : public QPushButton
{
    Q_OBJECT
public:
    CustomPushButton_5(const QString &text, QWidget *parent = nullptr);

    void setIndex(int index);
    int getIndex() const { return m_index; }
    QString description() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    int m_index = 0;
};
