// Test hook: answers message boxes from a script and records what each one showed.
#pragma once

#include "controls/TipContent.h"

#include <deque>
#include <mutex>
#include <optional>
#include <vector>

class CTipScript {
public:
    struct Record {
        TipContent content;
        bool onUiThread = false;
    };

    // Installs itself as the answerer of every message box until destroyed (one at a time).
    CTipScript();
    ~CTipScript();
    CTipScript(const CTipScript&) = delete;
    CTipScript& operator=(const CTipScript&) = delete;

    // The next box is answered with `result` (1, 2 or 0); with no answer left a box gets 0 (its cross).
    void PushAnswer(int result);
    std::vector<Record> Records() const;

    // The installed script's answer to `content`, or nothing when no script is installed.
    static std::optional<int> Answer(const TipContent& content, bool onUiThread);

private:
    mutable std::mutex m_lock;
    std::deque<int> m_answers;
    std::vector<Record> m_records;
};
