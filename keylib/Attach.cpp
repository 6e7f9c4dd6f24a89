// Load-time attach: the log lines, the token API from the library's own folder, the lock; detach.
#include "Attach.h"
#include "KeyLock.h"
#include "KeyLog.h"
#include "Settings.h"
#include "TokenApi.h"

#include "platform/DebugOutput.h"
#include "platform/DynamicLibrary.h"
#include "platform/Paths.h"

#include <atomic>
#include <string>

namespace tesker {
namespace {

// Set to 1 only as the last step of a successful Attach; it stays 0 when the token library fails
// to load or bind, and both IsAttached and VelmoraAttachResult read it.
std::atomic<int> g_attached { 0 };

platform::DynamicLibrary& TokenLibrary()
{
    // A function-local static is built on its first call, so the handle exists before Attach uses
    // it and lives until the process unloads the library.
    static platform::DynamicLibrary library;
    return library;
}

bool LoadTokenApi()
{
    // The address of a function inside this library locates the folder it was loaded from, so the
    // token library is looked for beside it.
    const std::string folder = platform::ModuleDir(reinterpret_cast<const void*>(&LoadTokenApi));
    platform::DynamicLibrary& library = TokenLibrary();
    if (!library.Load(platform::JoinPath(folder, "libZfPrvApi.so"))) {
        platform::ShowNotice("提示", "缺少依赖库ZfPrvApi.dll\n");
        return false;
    }
    std::string missing;
    if (!BindTokenApi(library, MutableToken(), missing)) {
        // On a failed bind the library is unloaded again, so no partly bound library stays loaded.
        library.Unload();
        platform::ShowNotice("提示", "依赖库不正确\n");
        return false;
    }
    return true;
}

__attribute__((constructor)) void Attach()
{
    KeyLog::Line("======>DllMain Tesker begin......");
    KeyLog::Line("hModule=");
    const void* self = reinterpret_cast<const void*>(&Attach);
    KeyLog::Dump(&self, sizeof self);
    LoadSettings();
    // On failure Attach returns before KeyLock::Open and before g_attached is set, so every export
    // then answers TESKER_NOT_READY.
    if (!LoadTokenApi()) {
        platform::ShowNotice("", "加载库失败");
        return;
    }
    KeyLock::Open();
    KeyLog::Line("======>Tesker DllMain end......");
    g_attached = 1;
}

__attribute__((destructor)) void Detach()
{
    KeyLock::Close();
}

} // namespace

bool IsAttached()
{
    return g_attached != 0;
}

} // namespace tesker

// Answers the raw flag for C callers: 1 after a successful attach, otherwise 0.
extern "C" __attribute__((visibility("default"))) int VelmoraAttachResult(void)
{
    return tesker::g_attached;
}
