// Test hook: answers message boxes from a script and records what each one showed.
#pragma once

#include "controls/TipAnswerer.h"
#include "framework/types/TipContent.h"

#include <deque>
#include <mutex>
#include <vector>

class CTipScript : public ITipAnswerer {
public:
    struct Record {
        TipContent content;
        bool onUiThread = false;
    };

    // Installs itself as the answerer of every message box until destroyed (one at a time).
    CTipScript();
    ~CTipScript() override;
    CTipScript(const CTipScript&) = delete;
    CTipScript& operator=(const CTipScript&) = delete;

    // The next box is answered with `result` (1, 2 or 0); with no answer left a box gets 0 (its cross).
    void PushAnswer(int result);
    std::vector<Record> Records() const;

    int Answer(const TipContent& content, bool onUiThread) override;

private:
    mutable std::mutex m_lock;
    std::deque<int> m_answers;
    std::vector<Record> m_records;
};
