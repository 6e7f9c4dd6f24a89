// Opening addresses and documents: the platform's "open" verb, behind a test hook.
#include "framework/ShellOpen.h"

#include "platform/Process.h"

#include <mutex>

namespace framework {
namespace {
std::mutex g_hookLock;
ShellOpenHook g_hook;
} // namespace

void SetShellOpenHook(ShellOpenHook hook)
{
    std::lock_guard lock(g_hookLock);
    g_hook = std::move(hook);
}

bool ShellOpen(const std::string& target)
{
    {
        std::lock_guard lock(g_hookLock);
        if (g_hook)
            return g_hook(target);
    }
    return platform::ShellOpen(target);
}

} // namespace framework
