// Message boxes answered by script.
#include "controls/testsupport/TipScript.h"

#include "controls/TipDlg.h"

// Only one answerer is installed at a time: the destructor resets it to null, so scripts cannot be
// nested.
CTipScript::CTipScript()
{
    CTipDlg::SetAnswerer(this);
}

CTipScript::~CTipScript()
{
    CTipDlg::SetAnswerer(nullptr);
}

void CTipScript::PushAnswer(int result)
{
    std::lock_guard lock(m_lock);
    m_answers.push_back(result);
}

std::vector<CTipScript::Record> CTipScript::Records() const
{
    std::lock_guard lock(m_lock);
    // Returns a copy taken under the lock, so a caller on another thread gets a consistent
    // snapshot.
    return m_records;
}

// Every box is recorded, even when no answer is left. Answers are used first in, first out, and
// the lock covers calls from any thread.
int CTipScript::Answer(const TipContent& content, bool onUiThread)
{
    std::lock_guard lock(m_lock);
    m_records.push_back({ content, onUiThread });
    if (m_answers.empty())
        return 0;
    const int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}
