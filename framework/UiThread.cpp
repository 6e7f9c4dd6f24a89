// Handing work to the user-interface thread through the application's event queue.
#include "framework/UiThread.h"

#include <QCoreApplication>
#include <QThread>

namespace framework {

bool IsUiThread()
{
    auto* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

void PostToUi(std::function<void()> work)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

void RunOnUi(const std::function<void()>& work)
{
    if (IsUiThread()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(QCoreApplication::instance(), work, Qt::BlockingQueuedConnection);
}

} // namespace framework
