// "ROVA_SEMPHORE" on the platform's named semaphore.
#include "KeyLock.h"

#include "KeyLog.h"

#include "platform/NamedSemaphore.h"

#include <chrono>
#include <cstdio>

namespace tesker {
namespace {

platform::NamedSemaphore& Semaphore()
{
    static platform::NamedSemaphore semaphore;
    return semaphore;
}

constexpr std::chrono::seconds kWait { 30 };

} // namespace

void KeyLock::Open()
{
    platform::NamedSemaphore& semaphore = Semaphore();
    if (semaphore.IsOpen())
        return;
    if (!semaphore.Open("ROVA_SEMPHORE", 1, 1)) {
        KeyLog::Line("------>StdCreateSemaphore fail! ");
        return;
    }
    KeyLog::Line(semaphore.Existed() ? " EXISTS! " : "CreateSemaphore success! ");
    char text[48];
    std::snprintf(text, sizeof text, "hsem=%p", static_cast<void*>(&semaphore));
    KeyLog::Line(text);
}

void KeyLock::Close()
{
    Semaphore().Close();
}

void KeyLock::Acquire()
{
    platform::NamedSemaphore& semaphore = Semaphore();
    if (!semaphore.IsOpen()) {
        KeyLog::Line("===========>StdSemP tarnis error");
        return;
    }
    switch (semaphore.Wait(kWait)) {
    case platform::NamedSemaphore::WaitResult::Signaled:
        KeyLog::Line("===========>StdSemP tarnis  end");
        break;
    case platform::NamedSemaphore::WaitResult::TimedOut:
        // Give the stuck unit back once so that later callers are not blocked for ever.
        semaphore.Release();
        KeyLog::Line("wait semphore timeout..........");
        KeyLog::Line("===========>StdSemP tarnis ");
        break;
    case platform::NamedSemaphore::WaitResult::Failed:
        KeyLog::Line("===========>StdSemP tarnis error");
        break;
    }
}

void KeyLock::Release()
{
    platform::NamedSemaphore& semaphore = Semaphore();
    if (!semaphore.IsOpen()) {
        KeyLog::Line("===========>StdSemV tarnis error...");
        return;
    }
    KeyLog::Line("======>StdSemV tarnis begin....");
    KeyLog::Line(semaphore.Release() ? "===========>StdSemV tarnis end..." : "===========>StdSemV tarnis ");
}

} // namespace tesker
