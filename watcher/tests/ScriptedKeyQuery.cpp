// The scripted key query.
#include "ScriptedKeyQuery.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace watchertest {

ScriptedKeyQuery::ScriptedKeyQuery(std::vector<std::optional<std::string>> script)
    : m_script(std::move(script))
{
}

std::optional<std::string> ScriptedKeyQuery::QueryUsbKey()
{
    std::optional<std::string> answer;
    {
        std::lock_guard guard(m_mutex);
        // The index is clamped to the last entry, so with script {"0","1"} every call after the
        // second answers "1"; an empty script answers nullopt and never reaches size() - 1.
        answer = m_script.empty() ? std::nullopt : m_script[std::min(m_calls, m_script.size() - 1)];
        ++m_calls;
    }
    // The count is raised before a "throw" entry throws, so throwing calls count too.
    m_called.notify_all();
    if (answer == "throw")
        throw std::runtime_error("control call failed");
    return answer;
}

std::size_t ScriptedKeyQuery::WaitForCalls(std::size_t count)
{
    std::unique_lock lock(m_mutex);
    // On timeout this returns the count reached so far, which callers compare with the count they
    // asked for.
    m_called.wait_for(lock, std::chrono::seconds(10), [&] { return m_calls >= count; });
    return m_calls;
}

} // namespace watchertest
