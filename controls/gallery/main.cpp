// gallery <folder>: writes one PNG per sheet of skinned controls, for review.
#include "Sheets.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char** argv)
{
    // Defaults to the offscreen platform unless the caller chose one. It is set before
    // QApplication is built, because that is when the platform is picked.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: gallery <output folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "gallery: cannot create %s\n", argv[1]);
        return 1;
    }
    int failures = 0;
    for (const gallery::Sheet& sheet : gallery::Sheets()) {
        const QString path = folder.filePath(sheet.name + QStringLiteral(".png"));
        if (sheet.render().save(path, "PNG")) {
            std::printf("%s\n", qPrintable(path));
        } else {
            std::fprintf(stderr, "gallery: cannot write %s\n", qPrintable(path));
            ++failures;
        }
    }
    // Exits 0 only when every sheet was written, 1 on any failure, and 2 for bad usage.
    return failures == 0 ? 0 : 1;
}
