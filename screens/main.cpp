// screens <folder> [set ...]: renders every page and dialog in its main states into PNG files, against
// the demo environment; with set names, only those sets.
#include "screens/ScreenContext.h"
#include "screens/ScreenSets.h"

#include <QApplication>
#include <QDir>

#include <algorithm>
#include <cstdio>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: screens <output folder> [set ...]\n");
        return 2;
    }
    const std::vector<std::string_view> chosen(argv + 2, argv + argc);
    if (!QDir().mkpath(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "screens: cannot create %s\n", argv[1]);
        return 1;
    }
    screens::ScreenContext context(argv[1]);
    for (const screens::ScreenSet& set : screens::ScreenSets()) {
        if (!chosen.empty() && std::find(chosen.begin(), chosen.end(), set.name) == chosen.end())
            continue;
        const std::size_t before = context.Written().size();
        set.render(context);
        if (context.Written().size() == before)
            context.Fail(std::string(set.name) + " rendered nothing");
    }
    return context.Failures() == 0 ? 0 : 1;
}
