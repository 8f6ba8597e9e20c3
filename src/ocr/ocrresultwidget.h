#pragma once
// The result of a recognition run: the recognised lines in an editable box on a
// white card over a dark veil, with copy and export; advice with a way to try
// again when nothing was recognised.
#include <QPoint>
#include <QStringList>
#include <QWidget>

namespace Ui {
class OCRResultWidget;
}
class MessageBox_Tip;

class OCRResultWidget : public QWidget
{
    Q_OBJECT
public:
    OCRResultWidget(QStringList lines, QWidget *parent = nullptr);
    ~OCRResultWidget() override;

    void copyText(const QString &text);
    void showMBoxTip(const QString &text);
    // The export after the file dialog: the ".txt" rule, then the recognised lines
    // one per line. Returns the name written, empty on failure.
    QString exportTo(const QString &chosenName);

    QStringList lines() const { return m_lines; }
    MessageBox_Tip *tip() const { return m_tip; }
    Ui::OCRResultWidget *form() const { return ui; }

signals:
    void redoSignal();
    void showMinimizeSignal();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void onBtnCopyClicked();
    void onBtnCopyAllClicked();
    void onBtnExportClicked();
    void onSelectionChanged();
    void onBtnContactUsClicked();

private:
    void initWidget();
    void resizeWidget();
    void fillView();

    Ui::OCRResultWidget *ui = nullptr;
    MessageBox_Tip *m_tip = nullptr;
    QStringList m_lines;
    QPoint m_grabOffset;
    bool m_dragging = false;
};
