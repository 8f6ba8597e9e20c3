#pragma once
// The drawing toolbar at the bottom of the main window: move, pen, eraser (an
// exclusive choice of the annotation tool), undo and redo. Pressing the pen or the
// eraser while it is already the tool opens its panel above the button. The toolbar
// only emits signals; the main window acts on the annotation views.
#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QVBoxLayout;
class CustomPushButton_1;

namespace Ui {
class MainToolBar_MidLeft;
}

class MainToolBar_MidLeft : public QWidget
{
    Q_OBJECT
public:
    explicit MainToolBar_MidLeft(QWidget *parent = nullptr);
    ~MainToolBar_MidLeft() override;

    void resize();
    int getBorder() const;
    void hideMenu() {}

    // 0 move, 1 pen, 2 eraser.
    int currentTool() const { return m_currentTool; }
    CustomPushButton_1 *moveButton() const;
    CustomPushButton_1 *penButton() const;
    CustomPushButton_1 *eraserButton() const;
    CustomPushButton_1 *undoButton() const;
    CustomPushButton_1 *redoButton() const;

signals:
    void moveBtnToggled(bool checked);
    void penBtnToggled(bool checked);
    void eraserBtnToggled(bool checked);
    void undoSignal();
    void redoSignal();
    void clearSignal();

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void onBtnGroupToggled(QAbstractButton *button, bool checked);
    void onMoveBtnClicked();
    void onPenBtnClicked();
    void onEarseBtnClicked();

private:
    void initWidget();
    void showPanelAbove(QWidget *panel, QAbstractButton *button);
    QVBoxLayout *columnOf(QAbstractButton *button) const;

    Ui::MainToolBar_MidLeft *m_ui;
    QButtonGroup *m_toolGroup = nullptr;
    int m_currentTool = 0;
};
