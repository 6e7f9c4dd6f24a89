// The watcher's two states, absent and present, and what a reading of the control changes.
#pragma once

#include "watcher/CorvaneLink.h"

#include <optional>
#include <string>

namespace watcher {

enum class KeyReading { UNCHANGED, PRESENT, ABSENT };

// "0" is present, any other non-empty text absent; an empty or missing answer changes nothing.
KeyReading ReadingOf(const std::optional<std::string>& answer);

// Threading: used by the poll thread alone.
class KeyWatcher {
public:
    explicit KeyWatcher(CorvaneLink& link)
        : m_link(link)
    {
    }

    // absent -> present starts the main program, or notifies it when it runs (lParam 0);
    // present -> absent notifies it (lParam 1). A failed start is not retried until the key comes again.
    void OnAnswer(const std::optional<std::string>& answer);
    bool KeyPresent() const { return m_keyPresent; }

private:
    CorvaneLink& m_link;
    // Follows every non-empty reading, so it also stands for the last reading.
    bool m_keyPresent = false;
};

} // namespace watcher
