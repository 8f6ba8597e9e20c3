#pragma once
// The pen panel: eight colour swatches and four widths. Picking one sets the pen of
// strokes begun afterwards and remembers it in the settings file. A pop-up built at
// each opening; it deletes itself when closed.
#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class CustomPushButton_7;
class CustomPushButton_8;

namespace Ui {
class PenPage;
}

class PenPage : public QWidget
{
    Q_OBJECT
public:
    explicit PenPage(QWidget *parent = nullptr);
    ~PenPage() override;

    void resize();

    QList<CustomPushButton_7 *> colourButtons() const;
    QList<CustomPushButton_8 *> sizeButtons() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private slots:
    void onPenColorGroupToggled(QAbstractButton *button, bool checked);
    void onPenSizeGroupToggled(QAbstractButton *button, bool checked);

private:
    void setConfig(const QString &key, const QVariant &value);

    Ui::PenPage *m_ui;
    QButtonGroup *m_colourGroup = nullptr;
    QButtonGroup *m_sizeGroup = nullptr;
};
