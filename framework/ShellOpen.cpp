// Opening addresses and documents through the desktop's handlers.
#include "framework/ShellOpen.h"

#include "framework/QtText.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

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
    if (target.empty())
        return false;
    const QString text = ToQt(target);
    const QUrl url = QFileInfo::exists(text) ? QUrl::fromLocalFile(text) : QUrl::fromUserInput(text);
    return url.isValid() && QDesktopServices::openUrl(url);
}

} // namespace framework
