/*
 * Starts one command-line tool per question, waits for it and turns its printed text, or the file
 * it wrote, into Qt values. Each helper goes through run(), which gives up quietly, so a tool that
 * will not start shows as an empty list, empty text or a null picture.
 */
#pragma once
// Reading a written PDF back with poppler's tools (poppler-utils): page sizes,
// embedded pictures, text, and pages rendered to pictures.
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QStringList>
#include <QTemporaryDir>

namespace PdfTools {

// Standard error and the exit code are not looked at; a failed start or a run past 60 seconds
// gives a null string.
inline QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline QList<QSizeF> pageSizes(const QString &pdf)
{
    QList<QSizeF> sizes;
    // A page range makes pdfinfo print one numbered size line per page, which the pattern below
    // needs.
    const QString info = run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                         QStringLiteral("9999"), pdf});
    static const QRegularExpression line(QStringLiteral("Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+) pts"));
    auto it = line.globalMatch(info);
    while (it.hasNext()) {
        const auto match = it.next();
        sizes.append(QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()));
    }
    return sizes;
}

struct EmbeddedImage
{
    int page = 0;
    QSize size;
    QString encoding; // "jpeg", "image" (deflated without loss), ...
};

inline QList<EmbeddedImage> images(const QString &pdf)
{
    QList<EmbeddedImage> found;
    const QStringList lines = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(QLatin1Char('\n'));
    for (const QString &line : lines.mid(2)) {
        const QStringList f = line.simplified().split(QLatin1Char(' '));
        // The output ends in a newline, so the last piece is empty and must be skipped.
        if (f.size() < 10)
            continue;
        found.append({f.at(0).toInt(), QSize(f.at(3).toInt(), f.at(4).toInt()), f.at(8)});
    }
    return found;
}

inline QString text(const QString &pdf)
{
    return run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
}

// One page rendered at the given resolution (dots per inch).
inline QImage rendered(const QString &pdf, int page, int dpi)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("page"));
    // With -singlefile the output is exactly base plus ".png", without a page number.
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                                     QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                     QString::number(page), QStringLiteral("-singlefile"), pdf, base});
    return QImage(base + QStringLiteral(".png"));
}

} // namespace PdfTools
