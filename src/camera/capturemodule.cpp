/*
 * Finds a shared library at run time, checks that it speaks the expected interface and keeps its
 * factory function. The first load, whether called directly, in the background or by createSource,
 * walks the candidates under the mutex, and later calls reuse its outcome, good or bad.
 */
#include "camera/capturemodule.h"

#include "app/logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QThreadPool>

#include <dlfcn.h>

namespace {
// An address inside the binary this code was linked into.
void anchor() {}

// dladdr reports which file holds the address of anchor, be it the program or a library. Links are
// resolved; an empty result makes candidatesBeside return no paths.
QString folderOfThisBinary()
{
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void *>(&anchor), &info) == 0 || !info.dli_fname)
        return QString();
    const QFileInfo binary(QFile::decodeName(info.dli_fname));
    return binary.isFile() ? binary.canonicalPath() : QString();
}
} // namespace

// The folder "/opt/app/bin" yields the file in "/opt/app/lib" first and then the one in
// "/opt/app/bin".
QStringList CaptureModule::candidatesBeside(const QString &binaryFolder)
{
    if (binaryFolder.isEmpty())
        return {};
    const QDir folder(binaryFolder);
    return {QDir::cleanPath(folder.filePath(QStringLiteral("../lib/") + fileName())),
            QDir::cleanPath(folder.filePath(fileName()))};
}

// Order is priority: the environment variable comes first, and removing duplicates keeps the
// earlier place.
QStringList CaptureModule::defaultCandidates()
{
    QStringList candidates;
    const QString override = qEnvironmentVariable("ZOVOZ_CAPTURE_MODULE");
    if (!override.isEmpty())
        candidates << override;
    candidates << candidatesBeside(folderOfThisBinary());
    if (QCoreApplication::instance())
        candidates << candidatesBeside(QCoreApplication::applicationDirPath());
    candidates.removeDuplicates();
    return candidates;
}

CaptureModule::CaptureModule(const QStringList &candidates) : m_candidates(candidates) {}

CaptureModule &CaptureModule::shared()
{
    static CaptureModule module(defaultCandidates());
    return module;
}

bool CaptureModule::load()
{
    QMutexLocker locker(&m_mutex);
    if (m_tried)
        return m_create != nullptr;
    // Set before the search, so a failure is final for this object and is not tried again.
    m_tried = true;
    QStringList reasons;
    for (const QString &file : m_candidates) {
        if (!QFileInfo::exists(file))
            continue;
        if (loadFrom(file)) {
            qCDebug(lcCamera) << "capture module loaded from" << file;
            m_loaded = true;
            return true;
        }
        reasons << m_error;
    }
    m_error = QStringLiteral("no usable capture module %1 (looked in: %2)%3")
                  .arg(fileName(), m_candidates.join(QStringLiteral(", ")),
                       reasons.isEmpty() ? QString() : QStringLiteral("; ") + reasons.join(QStringLiteral("; ")));
    qCWarning(lcCamera).noquote() << m_error;
    return false;
}

void CaptureModule::loadInBackground()
{
    if (m_backgroundStarted.exchange(true))
        return;
    // The task uses this object later on a pool thread, so the object must outlive it.
    QThreadPool::globalInstance()->start([this] { load(); });
}

// Called with m_mutex held. m_create is set only after both symbols and the version have passed,
// because unloading makes resolved addresses invalid.
bool CaptureModule::loadFrom(const QString &file)
{
    m_library.setFileName(file);
    if (!m_library.load()) {
        m_error = m_library.errorString();
        return false;
    }
    using Version = int (*)();
    const auto version = reinterpret_cast<Version>(m_library.resolve("zovozCaptureInterfaceVersion"));
    const auto create = reinterpret_cast<CreateSource>(m_library.resolve("zovozCaptureCreateFrameSource"));
    if (!version || !create || version() != kInterfaceVersion) {
        m_error = QStringLiteral("%1 is not this program's capture module").arg(file);
        m_library.unload();
        return false;
    }
    m_create = create;
    return true;
}

// Waits while a load is running, since load holds the mutex throughout.
QString CaptureModule::errorString() const
{
    QMutexLocker locker(&m_mutex);
    return m_error;
}

std::unique_ptr<FrameSource> CaptureModule::createSource()
{
    if (!load())
        return nullptr;
    // Once load has succeeded m_create no longer changes, so it is called without the lock. The
    // caller owns the new source.
    return std::unique_ptr<FrameSource>(m_create());
}
