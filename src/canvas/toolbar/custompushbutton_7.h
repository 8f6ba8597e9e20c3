#pragma once
// A colour swatch of the pen panel: a rounded square of its colour, ringed in the
// accent colour while it is the chosen one.
#include "widgets/custompushbutton.h"

#include <QColor>

class CustomPushButton_7 : public CustomPushButton
{
    Q_OBJECT
public:
    explicit CustomPushButton_7(QWidget *parent = nullptr);

    void setColor(const QColor &color);
    QColor getColor() const { return m_color; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color = Qt::white;
};

// The role name that new code uses (the numbered name is the one the forms know).
using PenColourSwatch = CustomPushButton_7;
