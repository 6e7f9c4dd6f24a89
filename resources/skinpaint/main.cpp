// skinpaint <folder>: paints every picture of the skin as <number>.png, and the busy animation as a GIF.
// skinpaint --icons <folder>: the programs' icon as <folder>/<n>x<n>/apps/velmora.png in the theme's sizes.
#include "Catalogue.h"
#include "GifWriter.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

namespace {

// Writes one PNG per theme size, from 16 to 256, at <size>x<size>/apps under `folder`, creating
// each subfolder first. A size that fails is reported and the loop carries on, so the other sizes
// are still written. The result is 0 only when all eight files were saved, otherwise 1.
int PaintIcons(const QDir& folder)
{
    int failures = 0;
    for (int size : { 16, 22, 24, 32, 48, 64, 128, 256 }) {
        const QString name = QStringLiteral("%1x%1/apps").arg(size);
        const QString path = folder.filePath(name + QStringLiteral("/velmora.png"));
        // The `||` short-circuits, so the icon is painted and saved only after its folder exists.
        if (!QDir().mkpath(folder.filePath(name)) || !skin::ProgramIcon(size).save(path, "PNG")) {
            std::fprintf(stderr, "skinpaint: cannot write %s\n", qPrintable(path));
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    // Defaults to the offscreen platform so painting works without a display; a platform already
    // set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // `--icons` is accepted only with exactly one folder after it. Any other count except a single
    // folder prints the usage and exits with 2.
    if (argc == 3 && QByteArray(argv[1]) == "--icons")
        return PaintIcons(QDir(QString::fromLocal8Bit(argv[2])));
    if (argc != 2) {
        std::fprintf(stderr, "usage: skinpaint <output folder> | skinpaint --icons <output folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "skinpaint: cannot create %s\n", argv[1]);
        return 1;
    }
    int failures = 0;
    // Each picture is saved under its own number. A failed write is counted and the remaining
    // pictures are still painted.
    for (const skin::Picture& picture : skin::Pictures()) {
        const QString path = folder.filePath(QString::number(picture.number) + QStringLiteral(".png"));
        if (!picture.paint().save(path, "PNG")) {
            std::fprintf(stderr, "skinpaint: cannot write %s\n", qPrintable(path));
            ++failures;
        }
    }
    const QString busy = folder.filePath(QString::number(skin::kBusyAnimation) + QStringLiteral(".gif"));
    // The animation's file name is the busy-animation number plus .gif, and a failure is counted
    // like a picture's.
    if (!skin::WriteAnimatedGif(busy, skin::BusyFrames(), 8, skin::BusyPalette())) {
        std::fprintf(stderr, "skinpaint: cannot write %s\n", qPrintable(busy));
        ++failures;
    }
    return failures == 0 ? 0 : 1;
}
