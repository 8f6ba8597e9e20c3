#include "gallery/folderopener.h"

#include "app/logging.h"

#include <QFileInfo>
#include <QProcess>

FolderOpener::FolderOpener(const QString &scriptPath, QObject *parent) : QObject(parent), m_script(scriptPath) {}

void FolderOpener::open(const QString &folder)
{
    if (m_process)
        return; // already asked; the answer is on its way
    if (!QFileInfo(m_script).isExecutable()) {
        qCWarning(lcGallery) << "no folder opener at" << m_script;
        emit finished(false);
        return;
    }
    // The script returns at once when the file manager has started (or failed):
    // its exit status is the answer.
    m_process = new QProcess(this);
    m_process->setProgram(m_script);
    m_process->setArguments({folder});
    m_process->setStandardOutputFile(QProcess::nullDevice());
    m_process->setStandardErrorFile(QProcess::nullDevice());
    connect(m_process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            [this](int code, QProcess::ExitStatus status) {
                m_process->deleteLater();
                m_process = nullptr;
                emit finished(status == QProcess::NormalExit && code == 0);
            });
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        m_process->deleteLater();
        m_process = nullptr;
        emit finished(false);
    });
    m_process->start();
}
