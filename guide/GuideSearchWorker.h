// GuideSearchWorker: the guide's certificate search on a thread of its own.
#pragma once

#include "certs/CertSearch.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace guide {

// Started once. The callbacks run on the worker thread: `status` for each folder shown, `done` last with
// the number found. The facade (its list) must not change and must outlive the worker; destroying the
// worker stops the search and waits for it.
class GuideSearchWorker {
public:
    using DoneCallback = std::function<void(std::size_t found)>;

    explicit GuideSearchWorker(const certs::CertFacade& facade, certs::CertSearchRules rules);
    ~GuideSearchWorker();
    GuideSearchWorker(const GuideSearchWorker&) = delete;
    GuideSearchWorker& operator=(const GuideSearchWorker&) = delete;

    // False when the search was started before.
    bool Start(certs::CertSearch::StatusCallback status, DoneCallback done);
    bool Started() const { return m_search != nullptr; }
    // Waits for the search to end and answers the folders found (none before a start).
    std::vector<certs::CertCandidate> Finish();

private:
    std::atomic<bool> m_stop { false };
    std::unique_ptr<certs::CertSearch> m_search;
    const certs::CertFacade& m_facade;
    certs::CertSearchRules m_rules;
    std::thread m_thread;
};

} // namespace guide
