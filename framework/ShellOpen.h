// Opening an address or a document with the desktop's default handler (the "open" verb).
#pragma once

#include <functional>
#include <string>

namespace framework {

// true when the handler accepted `target` (a web address, or a file path).
bool ShellOpen(const std::string& target);

using ShellOpenHook = std::function<bool(const std::string& target)>;
// Test hook: answers ShellOpen instead of the desktop; an empty hook restores it.
void SetShellOpenHook(ShellOpenHook hook);

} // namespace framework
