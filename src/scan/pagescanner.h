#pragma once
// Scan mode's worker, on a thread of its own: it looks for the page in the newest
// live frame (older ones waiting are dropped, so finding never falls behind the
// camera), reports the outline for the screen, and scans the page when it has
// stood still long enough, or at once when asked. The same page is not scanned
// twice in a row by itself: a scan whose fingerprint matches the last one is
// dropped, so the teacher can simply turn the pages.
#include "camera/liveframe.h"
#include "scan/pagehash.h"
#include "scan/pagequad.h"
#include "scan/scannedpage.h"
#include "scan/scansteadiness.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QObject>
#include <QPolygonF>
#include <QSize>

#include <memory>
#include <optional>

class JpegCodec;

class PageScanner : public QObject
{
    Q_OBJECT
public:
    explicit PageScanner(QObject *parent = nullptr);
    ~PageScanner() override;

    // Any thread: the newest frame replaces one still waiting.
    void offer(const LiveFrame &frame);
    // Any thread: enhanced scans (even lighting, white paper) from now on.
    void setEnhance(bool enhance);

    // Straightens a frame with the given corners (frame pixels); the whole frame
    // when corners is empty. Used for scans and for corrected corners alike.
    static ScannedPage scanFrame(const cv::Mat &bgr, const QPolygonF &corners, bool enhance);
    // 8-bit BGR from a camera frame (BGR or JPEG) or, when it has none, its picture.
    static cv::Mat bgrOf(const LiveFrame &frame, JpegCodec &codec, const QSize &wanted = QSize());

public slots:
    // Scans the newest frame now, with its outline or whole ("拍照" in scan mode).
    void scanNow();
    // Forgets the outline and the last page (scan mode switched off or on).
    void restart();

signals:
    // The page's outline in the frame's pixels (empty when there is none).
    void outlineChanged(const QPolygonF &corners, const QSize &frameSize);
    void pageScanned(const ScannedPage &page);

private:
    void processPending();
    void look(const LiveFrame &frame);
    void scan(const LiveFrame &frame, const std::optional<PageQuad> &page, bool asked);

    QMutex m_mutex;
    LiveFrame m_pending;
    bool m_scheduled = false;
    bool m_enhance = false;

    // Scanner thread only.
    std::unique_ptr<JpegCodec> m_codec;
    LiveFrame m_latest;
    std::optional<PageQuad> m_latestPage;
    ScanSteadiness m_steadiness;
    PageHash m_lastScan;
    QElapsedTimer m_clock;
};
