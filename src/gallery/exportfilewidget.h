#pragma once
// The progress dialog of a picture export. It covers the whole main window, runs
// an ExportFileWorker on its own thread, and offers cancelling (which removes the
// partly written folder) and, at the end, opening the folder.
#include <QList>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace Ui {
class ExportFile;
}
class ExportFileWorker;
class QThread;

class ExportFileWidget : public QWidget
{
    Q_OBJECT
public:
    // angles: per picture, how far the worker turns it before writing (see
    // ExportFileWorker); empty when the pictures are already turned.
    ExportFileWidget(QList<QPixmap> *pictures, QString folderPath, QWidget *parent = nullptr,
                     const QList<int> &angles = {});
    ~ExportFileWidget() override;

    void show();
    void resize();
    void closeWindow();
    void deleteThread();

    QString folderPath() const { return m_folderPath; }
    Ui::ExportFile *form() const { return ui; }
    bool isExportRunning() const;
    // "<folder>/openXdgOpen.sh" below the application's directory.
    static QString openerScriptPath();

protected:
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void onValueChanged(int value);
    void onExportFileWorkerFinished();
    void onCancelBtnClicked();
    void onOpenFileDirBtnClicked();

private:
    void initWidget();
    void applySliderStyle(int value);

    Ui::ExportFile *ui;
    QString m_shownName;
    ExportFileWorker *m_worker = nullptr;
    QThread *m_thread = nullptr;
    QList<QPixmap> *m_pictures;
    QString m_folderPath;
    bool m_finished = false;
};
