// The worker of the voucher query and its interruptible wait.
#include "VoucherQueryThread.h"

namespace voucher {

// m_page is declared after the callbacks, lock and stop flag that its lambdas reach through this,
// so all of them exist when the page is built.
VoucherQueryThread::VoucherQueryThread(
    VoucherService& service, VoucherPage::Clock clock, Progress onProgress, Finished onFinished)
    : m_onProgress(std::move(onProgress))
    , m_onFinished(std::move(onFinished))
    , m_page(
          service, std::move(clock), [this](std::chrono::milliseconds duration) { Wait(duration); },
          [this] { m_onProgress(m_page.State(), m_page.StatusText()); }, [this] { return m_stop.load(); })
{
}

VoucherQueryThread::~VoucherQueryThread()
{
    // Stop comes first, so the join waits at most for a request under way.
    Stop();
    if (m_worker.joinable())
        m_worker.join();
}

void VoucherQueryThread::Start(int periodIndex, bool useCache)
{
    // Assigning to a joinable std::thread terminates the program, so the finished worker is joined
    // first.
    if (m_worker.joinable())
        m_worker.join();
    // Cleared so that a Stop aimed at the previous query does not end this one.
    m_stop = false;
    m_worker = std::thread([this, periodIndex, useCache] {
        m_page.RunQuery(periodIndex, useCache);
        m_onFinished(m_page.State());
    });
}

void VoucherQueryThread::Stop()
{
    {
        // Set under the lock so that a Wait between checking the flag and sleeping cannot miss the
        // notification.
        std::lock_guard guard(m_lock);
        m_stop = true;
    }
    m_wake.notify_all();
}

void VoucherQueryThread::Wait(std::chrono::milliseconds duration)
{
    std::unique_lock guard(m_lock);
    // Returns early once m_stop is set; the predicate also absorbs spurious wakeups.
    m_wake.wait_for(guard, duration, [this] { return m_stop.load(); });
}

} // namespace voucher
