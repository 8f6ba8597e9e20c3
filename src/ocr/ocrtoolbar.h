/*
 * Leaves the reaction to its owner: OCRWidget connects the two signals to its cancel and start
 * slots, then shows, hides and places the bar as the selection changes.
 */
#pragma once
// The small white bar under a selection with "取消" and "识别".
#include <QWidget>

class CustomPushButton_6;

class OCRToolBar : public QWidget
{
    Q_OBJECT
public:
    explicit OCRToolBar(QWidget *parent = nullptr);

    CustomPushButton_6 *cancelButton() const { return m_cancelButton; }
    CustomPushButton_6 *startButton() const { return m_startButton; }

signals:
    void cancelSignal();
    void startSignal();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void initWidget();
    void resizeWidget();

    CustomPushButton_6 *m_cancelButton = nullptr;
    CustomPushButton_6 *m_startButton = nullptr;
};
