// Rendering screens to PNG files.
#include "screens/ScreenContext.h"

#include "platform/Paths.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QWidget>

#include <cstdio>

namespace screens {

ScreenContext::ScreenContext(std::string folder)
    : m_folder(std::move(folder))
{
}

ScreenContext::~ScreenContext() = default;

// Runs at least one pass even for 0 ms, handling events in slices of up to 10 ms until the time
// has elapsed.
void ScreenContext::Settle(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    do
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    while (timer.elapsed() < milliseconds);
}

bool ScreenContext::Save(QWidget& widget, const std::string& name)
{
    // The attribute is set before show() so the widget is laid out and painted without appearing
    // on screen.
    widget.setAttribute(Qt::WA_DontShowOnScreen);
    widget.show();
    Settle();
    const std::string path = platform::JoinPath(m_folder, name + ".png");
    if (!widget.grab().toImage().save(QString::fromStdString(path), "PNG")) {
        Fail("cannot write " + path);
        return false;
    }
    m_written.push_back(path);
    // Each saved path is printed on its own line of standard output; the test reads these lines.
    std::printf("%s\n", path.c_str());
    return true;
}

DemoEnvironment& ScreenContext::Demo()
{
    // Built on first use. If it is not ready, one failure is counted, but the environment is
    // returned anyway.
    if (!m_demo) {
        m_demo = std::make_unique<DemoEnvironment>();
        if (!m_demo->Ready())
            Fail("the demo environment is not ready");
    }
    return *m_demo;
}

void ScreenContext::Fail(const std::string& what)
{
    std::fprintf(stderr, "screens: %s\n", what.c_str());
    ++m_failures;
}

} // namespace screens
