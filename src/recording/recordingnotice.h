#pragma once
// A message about a recording on a dark pill: that it was saved (naming the file,
// with "打开文件夹"), that it stopped, or why it could not start. Hides itself after
// a few seconds, longer when it offers the folder; its owner places it.
#include <QString>
#include <QWidget>

class CustomPushButton;
class QLabel;
class QTimer;

class RecordingNotice : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kVisibleMs = 3000;
    static constexpr int kVisibleWithFolderMs = 8000;

    explicit RecordingNotice(QWidget *parent = nullptr);

    // folder: offered for opening when not empty.
    void showMessage(const QString &text, const QString &folder);
    QString text() const;
    QString folder() const { return m_folder; }
    CustomPushButton *openFolderButton() const { return m_open; }
    QTimer *timer() const { return m_timer; }
    void resize();
    // "<program folder>/openXdgOpen.sh", the desktop's folder opener.
    static QString openerScriptPath();

signals:
    void openFolderRequested(const QString &folder);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void openFolder();

    QLabel *m_label = nullptr;
    CustomPushButton *m_open = nullptr;
    QTimer *m_timer = nullptr;
    QString m_folder;
};
