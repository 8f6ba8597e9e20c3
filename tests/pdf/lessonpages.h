#pragma once
// Pictures of a lesson for the PDF tests: the simulated camera's printed page
// (Chinese and English lines, red block top-left), and plain ones.
#include "camera/backends/simulatedpage.h"
#include "pdf/lessonpdfjob.h"

#include <QImage>

#include <opencv2/imgproc.hpp>

inline QImage printedPage(const QSize &size)
{
    const cv::Mat bgr = SimulatedPage::basePage(size, QStringLiteral("USB Camera: Lesson"));
    QImage picture(bgr.cols, bgr.rows, QImage::Format_RGB888);
    cv::Mat rgb(bgr.rows, bgr.cols, CV_8UC3, picture.bits(), size_t(picture.bytesPerLine()));
    cv::cvtColor(bgr, rgb, cv::COLOR_BGR2RGB);
    return picture;
}

inline LessonPdfPicture lessonPicture(const QImage &picture, int angle = 0, quint64 key = 0)
{
    LessonPdfPicture page;
    page.load = [picture] { return picture; };
    page.angle = angle;
    page.key = key;
    return page;
}

// A stroke in the pen's red, across the empty lower right of a printed page, in
// units of the page's width.
inline PdfStroke redStroke()
{
    QPainterPath path(QPointF(0.55, 0.62));
    path.lineTo(0.9, 0.62);
    return {path, QColor(235, 40, 40), 0.01};
}
