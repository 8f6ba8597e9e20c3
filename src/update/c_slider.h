#pragma once
// The download progress bar: a light track with a blue fill that only grows.
#include <QLabel>

class C_Slider : public QLabel
{
    Q_OBJECT
public:
    explicit C_Slider(QWidget *parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());

    void mSizeChanged(qlonglong received, qlonglong total);
    double filledWidth() const { return m_filledWidth; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_filledWidth = 0;
};
