// Readings of the control and the transitions between absent and present.
#include "watcher/KeyWatcher.h"

namespace watcher {

namespace {

constexpr long kInserted = 0;
constexpr long kRemoved = 1;

} // namespace

KeyReading ReadingOf(const std::optional<std::string>& answer)
{
    // A failed call or an empty answer leaves the state as it was.
    if (!answer || answer->empty())
        return KeyReading::UNCHANGED;
    // Only exactly "0" means present; any other non-empty text means absent.
    return *answer == "0" ? KeyReading::PRESENT : KeyReading::ABSENT;
}

void KeyWatcher::OnAnswer(const std::optional<std::string>& answer)
{
    switch (ReadingOf(answer)) {
    case KeyReading::PRESENT:
        // Repeated present readings do nothing, so each insertion starts or notifies the main
        // program once.
        if (m_keyPresent)
            return;
        m_keyPresent = true;
        if (m_link.IsCorvaneRunning())
            m_link.NotifyCorvane(kInserted);
        else
            m_link.StartCorvane();
        return;
    case KeyReading::ABSENT:
        // Absent while already absent does nothing, so a removal is reported only after a
        // presence.
        if (!m_keyPresent)
            return;
        m_keyPresent = false;
        m_link.NotifyCorvane(kRemoved);
        return;
    case KeyReading::UNCHANGED:
        return;
    }
}

} // namespace watcher
