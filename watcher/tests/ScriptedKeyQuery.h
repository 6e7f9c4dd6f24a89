// A scripted stand-in for the CA control's key query.
#pragma once

#include "watcher/KeyQuery.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace watchertest {

// Answers from a script, then repeats its last entry; an entry "throw" throws. Counts the calls.
class ScriptedKeyQuery : public watcher::KeyQuery {
public:
    explicit ScriptedKeyQuery(std::vector<std::optional<std::string>> script);
    std::optional<std::string> QueryUsbKey() override;
    // Waits up to ten seconds until `count` calls were made; the number made.
    std::size_t WaitForCalls(std::size_t count);

private:
    std::mutex m_mutex;
    std::condition_variable m_called;
    std::vector<std::optional<std::string>> m_script;
    std::size_t m_calls = 0;
};

} // namespace watchertest
