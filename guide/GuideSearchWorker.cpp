// The guide's search thread.
#include "guide/GuideSearchWorker.h"

namespace guide {

GuideSearchWorker::GuideSearchWorker(const certs::CertFacade& facade, certs::CertSearchRules rules)
    : m_facade(facade)
    , m_rules(std::move(rules))
{
}

GuideSearchWorker::~GuideSearchWorker()
{
    // The stop flag is raised before the join. The search was handed m_stop, so a running search
    // can end early instead of being waited out.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

bool GuideSearchWorker::Start(certs::CertSearch::StatusCallback status, DoneCallback done)
{
    // A second Start returns false and leaves the first search untouched.
    if (m_search)
        return false;
    m_search = std::make_unique<certs::CertSearch>(m_facade, std::move(status), m_stop, m_rules);
    // m_search is set before the thread starts, so the thread reads it already in place.
    m_thread = std::thread([this, done = std::move(done)] {
        m_search->Run();
        if (done)
            done(m_search->Found().size());
    });
    return true;
}

std::vector<certs::CertCandidate> GuideSearchWorker::Finish()
{
    // After the join the thread no longer uses m_search, so Found can be read; before any Start
    // the list is empty.
    if (m_thread.joinable())
        m_thread.join();
    return m_search ? m_search->Found() : std::vector<certs::CertCandidate> {};
}

} // namespace guide
