#pragma once
// The real cameras' frame source (OpenCV's video capture) lives in a module of its
// own, "libzovozcapture.so", opened when the first real camera opens, on the
// capture thread. OpenCV's video capture pulls in some 170 libraries; linked into
// the program, the dynamic loader resolved them all before main, and the window
// came up late. Opened here, they load while the window already shows its status.
//
// The module is looked for in the lib folder beside the folder of the binary that
// holds this code (the program, or the whiteboard plug-in inside its host), then
// beside that binary; ZOVOZ_CAPTURE_MODULE names another file (tests, a moved
// install).
#include "camera/framesource.h"

#include <QLibrary>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

class CaptureModule
{
public:
    // Raised whenever the module's entry points change, so that a module left from
    // another build is refused instead of called wrongly.
    static constexpr int kInterfaceVersion = 1;
    static QString fileName() { return QStringLiteral("libzovozcapture.so"); }
    // Where the module is looked for next to a binary in binaryFolder, first first.
    static QStringList candidatesBeside(const QString &binaryFolder);
    // The override, then the folders of this code's binary and of the program.
    static QStringList defaultCandidates();

    explicit CaptureModule(const QStringList &candidates);
    // The program's module, from the default places, loaded at most once.
    static CaptureModule &shared();

    // Loads the module on the first call; later calls give the first call's answer.
    // Any thread.
    bool load();
    // Starts load() on a pool thread and returns at once (the GUI thread asks for
    // it when a real camera is chosen, so the camera's open need not wait for it
    // all); a later load() waits for that one.
    void loadInBackground();
    // Whether a load has succeeded; never waits.
    bool isLoaded() const { return m_loaded.load(); }
    // Why load() failed: the places searched and the loader's reason.
    QString errorString() const;
    // A fresh source of the module, or nullptr when it cannot be loaded.
    std::unique_ptr<FrameSource> createSource();

private:
    using CreateSource = FrameSource *(*)();

    bool loadFrom(const QString &file);

    const QStringList m_candidates;
    mutable QMutex m_mutex;
    bool m_tried = false;
    std::atomic_bool m_loaded{false};
    std::atomic_bool m_backgroundStarted{false};
    QLibrary m_library;
    CreateSource m_create = nullptr;
    QString m_error;
};
