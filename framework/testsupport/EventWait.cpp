// Waiting on the UI thread's events.
#include "framework/testsupport/EventWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace framework {

bool ProcessEventsUntil(const std::function<bool()>& done, int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

} // namespace framework
