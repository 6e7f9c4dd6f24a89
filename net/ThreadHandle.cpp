// One kept libcurl handle per thread, closed with its connections when the thread ends.
#include "ThreadHandle.h"

namespace net {
namespace {

struct KeptHandle {
    const CurlLibrary* library = nullptr;
    CURL* handle = nullptr;
    bool inUse = false;

    ~KeptHandle()
    {
        if (handle)
            library->easyCleanup(handle);
    }
};

thread_local KeptHandle t_kept;

} // namespace

CURL* AcquireHandle(const CurlLibrary& library)
{
    if (t_kept.inUse)
        return library.easyInit();
    if (!t_kept.handle) {
        t_kept.handle = library.easyInit();
        t_kept.library = &library;
    }
    t_kept.inUse = t_kept.handle != nullptr;
    return t_kept.handle;
}

void ReleaseHandle(const CurlLibrary& library, CURL* handle)
{
    if (!handle)
        return;
    if (handle != t_kept.handle) {
        library.easyCleanup(handle);
        return;
    }
    library.easyReset(handle);
    t_kept.inUse = false;
}

} // namespace net
