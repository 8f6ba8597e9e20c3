/*
 * Takes live frames through a single waiting slot, looks for a page in a small copy of each and
 * cuts the scan from the full frame. offer queues processPending, which hands the frame to look;
 * look calls scan once the page has been still, and scanNow calls it directly. The mutex covers
 * only the waiting frame, the scheduled flag and the enhance setting, so everything else must stay
 * on the object's own thread.
 */
#include "scan/pagescanner.h"

#include "app/logging.h"
#include "camera/jpegcodec.h"
#include "scan/documentenhancer.h"
#include "scan/pagefinder.h"
#include "scan/pagestraightener.h"

#include <QMutexLocker>

#include <opencv2/imgproc.hpp>

namespace {

constexpr int kOriginalJpegQuality = 92;

QImage toImage(const cv::Mat &bgr)
{
    QImage image(bgr.cols, bgr.rows, QImage::Format_RGB888);
    // This header writes straight into the image's memory. The row stride is passed because QImage
    // pads rows to 4 bytes: 5 pixels take 15 bytes but 16 are used. cvtColor keeps the buffer
    // since its size and type already fit.
    cv::Mat target(bgr.rows, bgr.cols, CV_8UC3, image.bits(), size_t(image.bytesPerLine()));
    cv::cvtColor(bgr, target, cv::COLOR_BGR2RGB);
    return image;
}

cv::Mat fromImage(const QImage &picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    const cv::Mat wrapped(rgb.height(), rgb.width(), CV_8UC3, const_cast<uchar *>(rgb.constBits()),
                          size_t(rgb.bytesPerLine()));
    // The converted copy owns its pixels, while the wrapper only borrows those of rgb, which end
    // with this function.
    cv::Mat bgr;
    cv::cvtColor(wrapped, bgr, cv::COLOR_RGB2BGR);
    return bgr;
}

} // namespace

PageScanner::PageScanner(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<ScannedPage>();
    m_clock.start();
}

PageScanner::~PageScanner() = default;

void PageScanner::offer(const LiveFrame &frame)
{
    QMutexLocker lock(&m_mutex);
    m_pending = frame;
    // One queued call serves any number of frames, as it takes whatever is waiting when it runs.
    if (m_scheduled)
        return;
    m_scheduled = true;
    QMetaObject::invokeMethod(this, &PageScanner::processPending, Qt::QueuedConnection);
}

void PageScanner::setEnhance(bool enhance)
{
    QMutexLocker lock(&m_mutex);
    m_enhance = enhance;
}

void PageScanner::processPending()
{
    LiveFrame frame;
    {
        QMutexLocker lock(&m_mutex);
        // Taking the frame and clearing the flag under one lock means a frame offered during the
        // search queues a new call. The search itself runs unlocked, so offer never waits for it.
        frame = m_pending;
        m_pending = LiveFrame();
        m_scheduled = false;
    }
    if (!frame.isNull())
        look(frame);
}

cv::Mat PageScanner::bgrOf(const LiveFrame &frame, JpegCodec &codec, const QSize &wanted)
{
    const cv::Mat camera = frame.cameraFrame();
    if (JpegCodec::isCompressedFrame(camera)) {
        cv::Mat bgr;
        return codec.decode(camera, wanted, bgr) ? bgr : cv::Mat();
    }
    if (!camera.empty())
        return camera;
    return frame.pictureIsFullFrame() ? fromImage(frame.picture()) : cv::Mat();
}

void PageScanner::look(const LiveFrame &frame)
{
    if (!m_codec)
        m_codec = std::make_unique<JpegCodec>();
    const QSize frameSize = frame.frameSize();
    // The height follows the frame's proportions; the max keeps a frame of zero width from
    // dividing by zero.
    const QSize wanted(PageFinder::kWorkWidth, PageFinder::kWorkWidth * frameSize.height() / std::max(1, frameSize.width()));
    const cv::Mat bgr = bgrOf(frame, *m_codec, wanted);
    if (bgr.empty())
        return;
    PageFinder::WorkCopy copy = PageFinder::workCopy(bgr);
    // A JPEG decoded small: the copy's pixels are fewer than the frame's.
    copy.toFrame = double(frameSize.width()) / copy.grey.cols;
    const std::optional<PageQuad> page = PageFinder::find(copy);
    // Kept even when no page was found, since scanNow then scans the whole frame.
    m_latest = frame;
    m_latestPage = page;
    emit outlineChanged(page ? page->toPolygon() : QPolygonF(), frameSize);
    if (m_steadiness.feed(m_clock.elapsed(), page, frameSize.width(), copy.grey))
        scan(frame, page, false);
}

void PageScanner::scanNow()
{
    // A frame waiting is newer than the one looked at last.
    processPending();
    if (m_latest.isNull())
        return;
    // Marked before scanning, so the page lying still is not scanned again by itself.
    m_steadiness.markTaken();
    scan(m_latest, m_latestPage, true);
}

void PageScanner::restart()
{
    m_steadiness.reset();
    m_latest = LiveFrame();
    m_latestPage.reset();
    m_lastScan = PageHash();
}

void PageScanner::scan(const LiveFrame &frame, const std::optional<PageQuad> &page, bool asked)
{
    if (!m_codec)
        m_codec = std::make_unique<JpegCodec>();
    // The corners are in the frame's pixels, so no reduced size is asked for here, unlike in look.
    const cv::Mat bgr = bgrOf(frame, *m_codec);
    if (bgr.empty())
        return;
    bool enhance = false;
    {
        QMutexLocker lock(&m_mutex);
        enhance = m_enhance;
    }
    ScannedPage scanned = scanFrame(bgr, page ? page->toPolygon() : QPolygonF(), enhance);
    if (scanned.picture.isNull())
        return;
    const PageHash hash = PageHash::of(cv::Mat(scanned.picture.height(), scanned.picture.width(), CV_8UC3,
                                               const_cast<uchar *>(scanned.picture.constBits()),
                                               size_t(scanned.picture.bytesPerLine())));
    // A scan that was asked for skips this test but still stores its hash below, so an automatic
    // scan of the same page afterwards is dropped.
    if (!asked && hash.samePage(m_lastScan)) {
        qCDebug(lcScan) << "page unchanged since the last scan; not scanned again";
        return;
    }
    m_lastScan = hash;
    const QByteArray jpeg = frame.jpeg();
    if (!jpeg.isEmpty()) {
        scanned.originalJpeg = jpeg;
    } else {
        // Only a frame without a JPEG of its own is encoded. QByteArray copies the bytes, so they
        // outlive the matrix.
        const cv::Mat encoded = m_codec->encode(bgr, kOriginalJpegQuality);
        scanned.originalJpeg = QByteArray(reinterpret_cast<const char *>(encoded.data), int(encoded.total()));
    }
    emit pageScanned(scanned);
}

ScannedPage PageScanner::scanFrame(const cv::Mat &bgr, const QPolygonF &corners, bool enhance)
{
    ScannedPage scanned;
    cv::Mat page = bgr;
    // Any count but four means the whole frame. An outline that cannot be straightened returns a
    // null picture, which scan takes as nothing to report.
    if (corners.size() == 4) {
        page = PageStraightener::straighten(bgr, PageQuad::fromPolygon(corners));
        if (page.empty())
            return scanned;
        scanned.corners = corners;
    }
    if (enhance)
        page = DocumentEnhancer::enhance(page);
    scanned.enhanced = enhance;
    scanned.picture = toImage(page);
    return scanned;
}
