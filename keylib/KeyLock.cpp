// "ROVA_SEMPHORE" on the platform's robust shared mutex: a holder that ended gives it up by itself.
#include "KeyLock.h"

#include "KeyLog.h"

#include "platform/RobustMutex.h"

#include <chrono>
#include <cstdio>

namespace tesker {
namespace {

platform::RobustMutex& Mutex()
{
    static platform::RobustMutex mutex;
    return mutex;
}

constexpr std::chrono::seconds kWait { 30 };

} // namespace

void KeyLock::Open()
{
    platform::RobustMutex& mutex = Mutex();
    if (mutex.IsOpen())
        return;
    if (!mutex.Open("ROVA_SEMPHORE")) {
        KeyLog::Line("------>StdCreateSemaphore fail! ");
        return;
    }
    KeyLog::Line(mutex.Existed() ? " EXISTS! " : "CreateSemaphore success! ");
    char text[48];
    std::snprintf(text, sizeof text, "hsem=%p", static_cast<void*>(&mutex));
    KeyLog::Line(text);
}

void KeyLock::Close()
{
    Mutex().Close();
}

void KeyLock::Acquire()
{
    platform::RobustMutex& mutex = Mutex();
    switch (mutex.Lock(kWait)) {
    case platform::RobustMutex::LockResult::LOCKED:
    case platform::RobustMutex::LockResult::RECOVERED:
        KeyLog::Line("===========>StdSemP tarnis  end");
        break;
    case platform::RobustMutex::LockResult::TIMED_OUT:
        // Goes on without it; the holder keeps it until it ends or releases it.
        KeyLog::Line("wait semphore timeout..........");
        KeyLog::Line("===========>StdSemP tarnis ");
        break;
    case platform::RobustMutex::LockResult::FAILED:
        KeyLog::Line("===========>StdSemP tarnis error");
        break;
    }
}

void KeyLock::Release()
{
    platform::RobustMutex& mutex = Mutex();
    if (!mutex.IsOpen()) {
        KeyLog::Line("===========>StdSemV tarnis error...");
        return;
    }
    KeyLog::Line("======>StdSemV tarnis begin....");
    // Refused when this thread does not hold it (after a time-out).
    KeyLog::Line(mutex.Unlock() ? "===========>StdSemV tarnis end..." : "===========>StdSemV tarnis ");
}

} // namespace tesker
