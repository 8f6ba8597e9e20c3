#pragma once
// The pop-up "摄像头设置": one row per control the open camera reports (a slider
// with its value, and an "自动" switch where the camera pairs the value with an
// automatic mode), a row of choices for the power-line frequency, and
// "恢复默认". Everything it shows comes from CameraControlsModel and every touch
// goes straight to it; the panel keeps no values of its own. A slider follows
// the model, so a value the camera refuses springs back. Like the other
// pop-ups, it closes on a press outside it and deletes itself.
#include <QHash>
#include <QPushButton>
#include <QWidget>

class CameraControlsModel;
class QAbstractButton;
class QLabel;
class QSlider;
class QVBoxLayout;

class CameraSettingsPanel : public QWidget
{
    Q_OBJECT
public:
    explicit CameraSettingsPanel(CameraControlsModel *model, QWidget *parent = nullptr);

    static int widthFor(int scale);
    static int sliderHeightFor(int scale) { return 40 * scale; }

    QSlider *slider(quint32 id) const { return m_sliders.value(id); }
    QAbstractButton *automaticSwitch(quint32 autoId) const { return m_switches.value(autoId); }
    QAbstractButton *choice(quint32 id, qint32 index) const;
    QPushButton *restoreButton() const { return m_restore; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuild();
    void refresh();
    void addSliderRow(QVBoxLayout *rows, quint32 id);
    void addSwitchOnlyRow(QVBoxLayout *rows, quint32 autoId);
    void addChoiceRow(QVBoxLayout *rows, quint32 id);
    QLabel *makeNameLabel(const QString &text, QWidget *parent) const;
    // The design's 64, or the widest name when a language needs more.
    int nameColumnWidth() const;
    QPushButton *makeSwitch(quint32 autoId, QWidget *parent);
    QList<quint32> shownIds() const;

    CameraControlsModel *m_model;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_body = nullptr;
    QPushButton *m_restore = nullptr;
    QList<quint32> m_builtIds;
    QHash<quint32, QSlider *> m_sliders;
    QHash<quint32, QLabel *> m_values;
    QHash<quint32, QPushButton *> m_switches;
    QHash<quint32, QList<QPushButton *>> m_choices;
    bool m_updating = false;
};
