// In-process activation: registry lookup, server loading, class factory.
#include "Creation.h"

#include "ClassFactory.h"
#include "ComPtr.h"
#include "ServerExports.h"

#include "platform/DynamicLibrary.h"
#include "platform/Registry.h"

#include <map>
#include <mutex>

namespace com {
namespace {

using platform::reg::Hive;
using platform::reg::Key;

// Per-thread count of CoInitialize calls not yet matched by CoUninitialize; no other code in this
// file reads it.
thread_local int t_initializations = 0;

// Servers stay loaded until CoFreeUnusedLibraries finds them unused.
struct LoadedServers {
    std::mutex mutex;
    std::map<std::string, platform::DynamicLibrary> byPath;
};

// Function-local static, built on first use, so the map and its mutex exist before any caller
// needs them, whatever the order of static initialization.
LoadedServers& Servers()
{
    static LoadedServers servers;
    return servers;
}

// Reads the default value of a key under HKCR; false when the key does not open or has no string
// default.
bool ReadDefault(std::string_view subKey, std::string& value)
{
    Key key;
    return Key::Open(Hive::ClassesRoot, subKey, platform::reg::kRead, key) == platform::reg::kSuccess
        && key.QueryString("", value) == platform::reg::kSuccess;
}

} // namespace

HRESULT CoInitialize()
{
    // The first call on a thread gives S_OK and later ones S_FALSE: count 0 gives S_OK, count 1
    // gives S_FALSE.
    return t_initializations++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize()
{
    // Extra calls are ignored, so the count never drops below zero.
    if (t_initializations > 0)
        --t_initializations;
}

HRESULT CLSIDFromProgID(std::string_view progId, CLSID& clsid)
{
    std::string text;
    // A backslash would let the ProgID reach a deeper key path, so it is refused, as is an empty
    // ProgID.
    if (progId.empty() || progId.find('\\') != std::string_view::npos
        || !ReadDefault(std::string(progId) + "\\CLSID", text))
        return CO_E_CLASSSTRING;
    std::optional<Guid> parsed = ParseGuid(text);
    if (!parsed)
        return CO_E_CLASSSTRING;
    clsid = *parsed;
    return S_OK;
}

HRESULT CoGetClassObject(const CLSID& clsid, unsigned context, const IID& iid, void** object)
{
    if (object == nullptr)
        return E_POINTER;
    *object = nullptr;
    std::string path;
    // Only the CLSCTX_INPROC_SERVER bit is served: a context of CLSCTX_LOCAL_SERVER alone gets
    // REGDB_E_CLASSNOTREG. An empty InprocServer32 default also counts as unregistered.
    if ((context & CLSCTX_INPROC_SERVER) == 0
        || !ReadDefault("CLSID\\" + GuidToString(clsid) + "\\InprocServer32", path) || path.empty())
        return REGDB_E_CLASSNOTREG;

    DllGetClassObjectFn getClassObject = nullptr;
    {
        LoadedServers& servers = Servers();
        // The lock covers the lookup, the load and the insertion, so two threads asking for the
        // same path load it once.
        std::lock_guard lock(servers.mutex);
        auto it = servers.byPath.find(path);
        if (it == servers.byPath.end()) {
            platform::DynamicLibrary library;
            // A failed load is not stored, so a later call tries the load again.
            if (!library.Load(path))
                return HResultFromWin32(library.LastErrorCode());
            it = servers.byPath.emplace(path, std::move(library)).first;
        }
        // The symbol is looked up on every call, for a cached library as well as a new one.
        getClassObject = it->second.SymbolAs<DllGetClassObjectFn>(kDllGetClassObject);
    }
    if (getClassObject == nullptr)
        return CO_E_ERRORINDLL;
    // Called after the lock is released, so a server that calls back into CoGetClassObject from
    // DllGetClassObject does not block on the non-recursive mutex.
    return getClassObject(&clsid, &iid, object);
}

HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, unsigned context, const IID& iid, void** object)
{
    if (object == nullptr)
        return E_POINTER;
    *object = nullptr;
    ComPtr<IClassFactory> factory;
    // ReceiveVoid hands the ComPtr's slot to CoGetClassObject; the factory's reference is released
    // when `factory` goes out of scope, after CreateInstance returns.
    if (HRESULT hr = CoGetClassObject(clsid, context, IID_IClassFactory, factory.ReceiveVoid()); Failed(hr))
        return hr;
    return factory->CreateInstance(outer, iid, object);
}

void CoFreeUnusedLibraries()
{
    LoadedServers& servers = Servers();
    std::lock_guard lock(servers.mutex);
    for (auto it = servers.byPath.begin(); it != servers.byPath.end();) {
        // A server that lacks DllCanUnloadNow stays loaded.
        auto canUnload = it->second.SymbolAs<DllCanUnloadNowFn>(kDllCanUnloadNow);
        if (canUnload != nullptr && canUnload() == S_OK) {
            it->second.Unload();
            // erase returns the next element, so the loop goes on without touching the erased
            // iterator.
            it = servers.byPath.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace com
