// Debug output and user notices outside a GUI, with capture hooks for tests.
#pragma once

#include <functional>
#include <string_view>

namespace platform {

// Writes a debugger line to stderr (or to the hook when one is set).
void DebugOutput(std::string_view text);
// A notice meant for the user (a message box outside a GUI): stderr, or the hook.
void ShowNotice(std::string_view title, std::string_view text);

using DebugOutputHook = std::function<void(std::string_view text)>;
using NoticeHook = std::function<void(std::string_view title, std::string_view text)>;
// An empty hook restores stderr.
void SetDebugOutputHook(DebugOutputHook hook);
void SetNoticeHook(NoticeHook hook);

} // namespace platform
