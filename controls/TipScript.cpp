// Message boxes answered by script.
#include "controls/TipScript.h"

namespace {
std::mutex g_installLock;
CTipScript* g_installed = nullptr;
} // namespace

CTipScript::CTipScript()
{
    std::lock_guard lock(g_installLock);
    // A newer script replaces the installed one. The destructor clears the slot only while this
    // script still holds it, so destroying an older script leaves a newer one installed.
    g_installed = this;
}

CTipScript::~CTipScript()
{
    std::lock_guard lock(g_installLock);
    if (g_installed == this)
        g_installed = nullptr;
}

void CTipScript::PushAnswer(int result)
{
    std::lock_guard lock(m_lock);
    m_answers.push_back(result);
}

std::vector<CTipScript::Record> CTipScript::Records() const
{
    std::lock_guard lock(m_lock);
    return m_records;
}

std::optional<int> CTipScript::Answer(const TipContent& content, bool onUiThread)
{
    // Holding the install lock while the script is used keeps its destructor from completing
    // during the call.
    std::lock_guard installLock(g_installLock);
    if (!g_installed)
        return std::nullopt;
    CTipScript& script = *g_installed;
    std::lock_guard lock(script.m_lock);
    // Every box is recorded, whether or not an answer is queued. Answers are used first in, first
    // out, and an empty queue gives 0.
    script.m_records.push_back({ content, onUiThread });
    if (script.m_answers.empty())
        return 0;
    const int answer = script.m_answers.front();
    script.m_answers.pop_front();
    return answer;
}
