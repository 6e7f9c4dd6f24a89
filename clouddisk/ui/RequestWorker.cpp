// Threads of the requests; a finished one is joined when the next starts or at the end.
#include "clouddisk/ui/RequestWorker.h"

#include <algorithm>

namespace cloudui {

RequestWorker::RequestWorker(framework::DialogHandle handle)
    : m_handle(std::move(handle))
{
}

RequestWorker::~RequestWorker()
{
    // Joins every remaining thread, so destruction waits until any running request returns.
    for (Job& job : m_jobs)
        job.thread.join();
}

void RequestWorker::Run(std::function<int()> request, std::function<void(int)> done)
{
    // Finished threads are joined and dropped first, so m_jobs holds only running threads plus
    // those that finished since the last call.
    JoinFinished();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([handle = m_handle, request = std::move(request), done = std::move(done), finished] {
        const int result = request();
        // The result reaches `done` through a closure posted to the dialog's thread, and the flag
        // is set only after posting.
        handle.PostClosure([done, result] { done(result); });
        *finished = true;
    });
    m_jobs.push_back({ std::move(thread), std::move(finished) });
}

int RequestWorker::Running() const
{
    return static_cast<int>(
        std::count_if(m_jobs.begin(), m_jobs.end(), [](const Job& job) { return !*job.finished; }));
}

void RequestWorker::JoinFinished()
{
    auto done
        = std::stable_partition(m_jobs.begin(), m_jobs.end(), [](const Job& job) { return !*job.finished; });
    for (auto job = done; job != m_jobs.end(); ++job)
        job->thread.join();
    m_jobs.erase(done, m_jobs.end());
}

} // namespace cloudui
