// Counters of live objects and locks; each server library holds its own copy (symbols stay hidden).
#include "ServerModule.h"

#include <atomic>

namespace com::ServerModule {
namespace {

std::atomic<long> g_objects { 0 };
std::atomic<long> g_locks { 0 };

} // namespace

void ObjectCreated()
{
    ++g_objects;
}
void ObjectDestroyed()
{
    --g_objects;
}
void Lock()
{
    ++g_locks;
}
void Unlock()
{
    --g_locks;
}

HRESULT CanUnloadNow()
{
    return g_objects.load() == 0 && g_locks.load() == 0 ? S_OK : S_FALSE;
}

} // namespace com::ServerModule
