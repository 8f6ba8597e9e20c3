/*
 * Redirects the stderr file descriptor itself into a temporary file, so output that bypasses Qt or
 * stdio is caught too.
 */
#pragma once
// Collects what the process writes to standard error between start and stop.
#include <QByteArray>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

class StderrCapture
{
public:
    StderrCapture()
    {
        m_file.open();
        // Text buffered earlier must still go to the old target.
        std::fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        dup2(m_file.handle(), STDERR_FILENO);
    }
    ~StderrCapture() { stop(); }

    QByteArray stop()
    {
        // m_saved doubles as the "still capturing" flag: a second stop() just returns the kept
        // text.
        if (m_saved >= 0) {
            std::fflush(stderr);
            dup2(m_saved, STDERR_FILENO);
            close(m_saved);
            m_saved = -1;
            m_file.seek(0);
            m_text = m_file.readAll();
        }
        return m_text;
    }

private:
    QTemporaryFile m_file;
    int m_saved = -1;
    QByteArray m_text;
};
