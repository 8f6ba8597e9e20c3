// zovoz_artgen <images folder> <icon theme folder> [<English catalogue .qm>]
// Writes every picture of the program below <images folder>, the resource list
// "images.qrc" beside that folder, and the desktop icon set below <icon theme folder>
// (hicolor/<n>x<n>/apps/com.nuvik.zovoz.png). With the English catalogue, the
// pictures that carry words are drawn once more in English below <images folder>/en.
#include "artcanvas.h"
#include "artwork.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTextStream>
#include <QTranslator>

#include <cstdio>

namespace {

bool writeImage(const QImage &image, const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit()) {
        std::fprintf(stderr, "artgen: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

std::vector<Picture> allPictures()
{
    std::vector<Picture> all;
    for (auto &&group : {toolIcons(), menuIcons(), galleryIcons(), panelPictures(), animationFrames()})
        all.insert(all.end(), group.begin(), group.end());
    return all;
}

bool writeQrc(const QString &qrcPath, const QString &folderName, const QStringList &names)
{
    QSaveFile file(qrcPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&file);
    out << "<RCC>\n  <qresource prefix=\"/images\">\n";
    for (const QString &name : names)
        out << "    <file alias=\"" << name << "\">" << folderName << '/' << name << "</file>\n";
    out << "  </qresource>\n</RCC>\n";
    out.flush();
    return file.commit();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: zovoz_artgen <images folder> <icon theme folder> [<English catalogue>]\n");
        return 2;
    }
    const QDir images(QString::fromLocal8Bit(argv[1]));
    const QDir icons(QString::fromLocal8Bit(argv[2]));

    bool ok = true;
    QStringList names;
    for (const Picture &picture : allPictures()) {
        Art::ArtCanvas canvas(picture.design, picture.ratio);
        picture.draw(canvas.painter());
        ok = writeImage(canvas.take(), images.filePath(picture.name)) && ok;
        names << picture.name;
    }
    if (argc == 4) {
        QTranslator english;
        if (!english.load(QString::fromLocal8Bit(argv[3])) || !QCoreApplication::installTranslator(&english)) {
            std::fprintf(stderr, "artgen: cannot load %s\n", argv[3]);
            return 1;
        }
        for (const Picture &picture : allPictures()) {
            if (!picture.carriesWords)
                continue;
            Art::ArtCanvas canvas(picture.design, picture.ratio);
            picture.draw(canvas.painter());
            const QString name = QStringLiteral("en/") + picture.name;
            ok = writeImage(canvas.take(), images.filePath(name)) && ok;
            names << name;
        }
        QCoreApplication::removeTranslator(&english);
    }
    // The window icon: a PNG under the name the window asks for, which QIcon reads by content.
    ok = writeImage(applicationIcon(256), images.filePath("application.ico")) && ok;
    names << "application.ico";

    for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        const QString path = icons.filePath(QStringLiteral("hicolor/%1x%1/apps/com.nuvik.zovoz.png").arg(size));
        ok = writeImage(applicationIcon(size), path) && ok;
    }

    const QString qrcPath = QFileInfo(images.absolutePath()).absolutePath() + "/images.qrc";
    if (!writeQrc(qrcPath, images.dirName(), names)) {
        std::fprintf(stderr, "artgen: cannot write %s\n", qPrintable(qrcPath));
        ok = false;
    }
    return ok ? 0 : 1;
}
