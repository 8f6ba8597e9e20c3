#pragma once
// A pen width choice of the pen panel: a grey dot of the width's size, ringed in the
// accent colour while it is the chosen one.
#include "widgets/custompushbutton.h"

class CustomPushButton_8 : public CustomPushButton
{
    Q_OBJECT
public:
    explicit CustomPushButton_8(QWidget *parent = nullptr);

    void setSize(int diameter);
    int dotSize() const { return m_size; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_size = 6;
};

// The role name that new code uses (the numbered name is the one the forms know).
using PenWidthDot = CustomPushButton_8;
