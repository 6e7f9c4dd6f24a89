// TaskList: the guarded task list and the worker threads that the upload and download lists share.
#pragma once

#include "PiecePool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace clouddisk {

// Task needs `std::atomic<bool> taken`, `std::atomic<int> state` and `std::int64_t rowId`. Adding, removing
// and taking run under the lock; a worker then changes its own task's fields, which are atomics where other
// threads read them.
template <class Task> class TaskList {
public:
    using TaskPtr = std::shared_ptr<Task>;
    static constexpr int kWorkers = 5;

    TaskList() = default;
    TaskList(const TaskList&) = delete;
    TaskList& operator=(const TaskList&) = delete;

    // Called after tasks were added or removed or changed state; on the calling thread, any thread.
    void SetChangeCallback(std::function<void()> callback)
    {
        std::lock_guard guard(m_lock);
        m_changed = std::move(callback);
    }

    std::size_t Size() const
    {
        std::lock_guard guard(m_lock);
        return m_tasks.size();
    }

protected:
    ~TaskList() = default;

    virtual void RunWorker() = 0;

    void StartWorkers()
    {
        std::lock_guard guard(m_lock);
        if (!m_workers.empty())
            return;
        m_stopping = false;
        m_pool.Start(kWorkers);
        for (int i = 0; i < kWorkers; ++i)
            m_workers.emplace_back([this] { RunWorker(); });
    }

    void StopWorkers()
    {
        {
            std::lock_guard guard(m_lock);
            m_stopping = true;
        }
        m_wake.notify_all();
        for (std::thread& worker : m_workers)
            worker.join();
        m_workers.clear();
        // No worker waits for a piece any more.
        m_pool.Stop();
    }

    // Where workers encode and fetch the pieces ahead of the one in flight.
    PiecePool& Pool() { return m_pool; }

    bool Stopping() const
    {
        std::lock_guard guard(m_lock);
        return m_stopping;
    }

    // Waits up to `time` or until new work is signalled; false when the list is stopping.
    bool Idle(std::chrono::milliseconds time)
    {
        std::unique_lock lock(m_lock);
        const std::uint64_t seen = m_signals;
        m_wake.wait_for(lock, time, [&] { return m_stopping || m_signals != seen; });
        return !m_stopping;
    }

    // Waits `time` unless the list stops first; false when it is stopping.
    bool Sleep(std::chrono::milliseconds time)
    {
        std::unique_lock lock(m_lock);
        m_wake.wait_for(lock, time, [&] { return m_stopping; });
        return !m_stopping;
    }

    // Wakes idle workers and tells the view.
    void Signal()
    {
        {
            std::lock_guard guard(m_lock);
            ++m_signals;
        }
        m_wake.notify_all();
        Changed();
    }

    void Changed()
    {
        std::function<void()> callback;
        {
            std::lock_guard guard(m_lock);
            callback = m_changed;
        }
        if (callback)
            callback();
    }

    // The first task in list order that `eligible` accepts and no worker owns, now owned by the caller.
    template <class Eligible> TaskPtr TakeFirst(Eligible eligible)
    {
        std::lock_guard guard(m_lock);
        for (const TaskPtr& task : m_tasks) {
            if (!task->taken && eligible(*task)) {
                task->taken = true;
                return task;
            }
        }
        return nullptr;
    }

    template <class Match> TaskPtr FindFirst(Match match) const
    {
        std::lock_guard guard(m_lock);
        auto it
            = std::find_if(m_tasks.begin(), m_tasks.end(), [&](const TaskPtr& task) { return match(*task); });
        return it == m_tasks.end() ? nullptr : *it;
    }

    TaskPtr FindRow(std::int64_t rowId) const
    {
        return FindFirst([&](const Task& task) { return task.rowId == rowId; });
    }

    void Append(TaskPtr task)
    {
        {
            std::lock_guard guard(m_lock);
            m_tasks.push_back(std::move(task));
        }
        Signal();
    }

    // Appends unless `duplicate` matches a listed task; the listed task when it does.
    template <class Duplicate> TaskPtr AppendUnless(TaskPtr task, Duplicate duplicate)
    {
        {
            std::lock_guard guard(m_lock);
            auto it = std::find_if(
                m_tasks.begin(), m_tasks.end(), [&](const TaskPtr& t) { return duplicate(*t); });
            if (it != m_tasks.end())
                return *it;
            m_tasks.push_back(task);
        }
        Signal();
        return task;
    }

    // Unlinks the task; false when it was not listed (someone else removed it).
    bool Unlink(const TaskPtr& task)
    {
        bool found = false;
        {
            std::lock_guard guard(m_lock);
            found = EraseLocked(task);
        }
        if (found)
            Changed();
        return found;
    }

    std::vector<TaskPtr> Tasks() const
    {
        std::lock_guard guard(m_lock);
        return { m_tasks.begin(), m_tasks.end() };
    }

    // The delete click: unlinks a task no worker owns (true: the caller deletes its row); marks an owned one
    // "to be removed" (state 2) for its worker.
    bool RemoveOrMark(const TaskPtr& task)
    {
        bool unlinked = false;
        {
            std::lock_guard guard(m_lock);
            if (task->taken)
                task->state = 2;
            else
                unlinked = EraseLocked(task);
        }
        Changed();
        return unlinked;
    }

    // A worker lets go of its task; a task marked for removal meanwhile is unlinked (true: the caller deletes
    // its row).
    bool Release(const TaskPtr& task)
    {
        bool unlinked = false;
        {
            std::lock_guard guard(m_lock);
            task->taken = false;
            if (task->state == 2)
                unlinked = EraseLocked(task);
        }
        Changed();
        return unlinked;
    }

private:
    bool EraseLocked(const TaskPtr& task)
    {
        auto it = std::find(m_tasks.begin(), m_tasks.end(), task);
        if (it == m_tasks.end())
            return false;
        m_tasks.erase(it);
        return true;
    }

    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::list<TaskPtr> m_tasks;
    std::vector<std::thread> m_workers;
    PiecePool m_pool;
    std::function<void()> m_changed;
    std::uint64_t m_signals = 0;
    bool m_stopping = false;
};

} // namespace clouddisk
