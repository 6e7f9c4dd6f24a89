// The main program reached through the platform's process list, process start and window messages.
#include "watcher/CorvaneProcessLink.h"

#include "framework/types/Messages.h"
#include "platform/Process.h"
#include "platform/WindowRegistry.h"

#include <algorithm>

namespace watcher {

bool CorvaneProcessLink::IsCorvaneRunning()
{
    const std::vector<platform::ProcessEntry> processes = platform::ListProcesses();
    // Matches the base name exactly, so any process with that name counts as running.
    return std::any_of(processes.begin(), processes.end(),
        [](const platform::ProcessEntry& entry) { return entry.baseName == kCorvaneProgram; });
}

bool CorvaneProcessLink::StartCorvane()
{
    // The result is whatever StartDetached reports; the caller does not retry.
    return platform::StartDetached(kCorvaneProgram, { kCorvaneArgument });
}

void CorvaneProcessLink::NotifyCorvane(long lParam)
{
    // When no window carries the title, the message is dropped silently; wParam is 0, and lParam
    // says inserted or removed.
    if (auto window = platform::FindWindowByTitle(kCorvaneWindowTitle))
        platform::PostWindowMessage(*window, framework::WM_USBKEY_NOTIFY, 0, lParam);
}

} // namespace watcher
