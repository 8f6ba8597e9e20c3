#pragma once
// The sign that a recording runs: a red dot and the running time (mm:ss) on a dark
// pill. A child of the main window, above the page, so it is never recorded itself.
#include <QString>
#include <QWidget>

class RecordingIndicator : public QWidget
{
    Q_OBJECT
public:
    explicit RecordingIndicator(QWidget *parent = nullptr);

    void setSeconds(int seconds);
    QString text() const { return m_text; }
    void resize();

    // "mm:ss"; minutes go on past 59 ("75:03").
    static QString clockText(int seconds);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};
