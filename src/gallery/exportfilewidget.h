#pragma once
// The progress dialog of a picture export. It covers the whole main window, runs
// an ExportFileWorker on its own thread, and offers cancelling (which removes the
// partly written folder) and, at the end, opening the folder.
#include <QList>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include "gallery/exportfileworker.h"

namespace Ui {
class ExportFile;
}
class FolderOpener;
class QLabel;
class QThread;

class ExportFileWidget : public QWidget
{
    Q_OBJECT
public:
    // Pictures read from their files (or memory) one by one as they are encoded.
    ExportFileWidget(const QList<ExportPicture> &pictures, QString folderPath, QWidget *parent = nullptr);
    ~ExportFileWidget() override;

    void show();
    void resize();
    void closeWindow();
    void deleteThread();

    QString folderPath() const { return m_folderPath; }
    Ui::ExportFile *form() const { return ui; }
    // "保存位置：…" below the progress text once the export has ended.
    QLabel *folderLabel() const { return m_folderLabel; }
    bool isExportRunning() const;
    // "<folder>/openXdgOpen.sh" below the application's directory.
    static QString openerScriptPath();
    ExportFileWorker *worker() const { return m_worker; }

signals:
    // At the end: the gallery keys of the pictures that reached the disk.
    void picturesWritten(const QList<quint64> &keys);

protected:
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void onValueChanged(int value);
    void onExportFileWorkerFinished();
    void onCancelBtnClicked();
    void onOpenFileDirBtnClicked();

private:
    ExportFileWidget(ExportFileWorker *worker, QString folderPath, QWidget *parent);
    void initWidget();
    void applySliderStyle(int value);
    int textWidth() const;
    // The panel grows when its text needs more lines than it has room for.
    void fitFrame();
    void showFolderLine(const QString &extra = QString());
    void onFolderOpened(bool opened);

    Ui::ExportFile *ui;
    QString m_shownName;
    ExportFileWorker *m_worker = nullptr;
    QThread *m_thread = nullptr;
    QString m_folderPath;
    bool m_finished = false;
    FolderOpener *m_opener = nullptr;
    QLabel *m_folderLabel = nullptr;
};
