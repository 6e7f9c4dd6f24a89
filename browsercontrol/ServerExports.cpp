// The exports of libMorrow.so and its attach; nothing is thrown across them.
#include "MorrowRegistration.h"
#include "MorrowState.h"
#include "TrGsMonitor.h"

#include "platform/DebugOutput.h"
#include "platform/Paths.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ComObject.h"
#include "platform/com/ServerExports.h"

#include <new>

namespace {

using namespace com;

std::string ModuleFolder()
{
    // Finds the loaded library's folder from the address of this function, so the result follows
    // wherever the .so is placed.
    return platform::ModuleDir(reinterpret_cast<const void*>(&ModuleFolder));
}

std::string ServerPath()
{
    return platform::JoinPath(ModuleFolder(), "libMorrow.so");
}

// Creates TrGsMonitor objects, aggregated ones too (they must be asked for IUnknown).
class TrGsMonitorFactory final : public ComObject<IClassFactory> {
public:
    HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) override
    {
        if (object == nullptr)
            return E_POINTER;
        *object = nullptr;
        // An aggregating outer object may ask only for IUnknown; any other iid with an outer is
        // refused before anything is allocated.
        if (outer != nullptr && !(iid == IID_IUnknown))
            return CLASS_E_NOAGGREGATION;
        auto* instance = new (std::nothrow) morrow::TrGsMonitor(outer);
        if (instance == nullptr)
            return E_OUTOFMEMORY;
        // The non-delegating unknown gives the new object an identity that does not forward to an
        // outer object.
        IUnknown* own = instance->NonDelegatingUnknown();
        // When aggregated, the outer object receives the inner unknown directly, without a
        // QueryInterface call.
        if (outer != nullptr) {
            *object = own;
            return S_OK;
        }
        const HRESULT hr = own->QueryInterface(iid, object);
        // Once the query has run, this release leaves only the reference handed to the caller; if
        // the query failed, no reference remains.
        own->Release();
        return hr;
    }
    HRESULT LockServer(bool lock) override
    {
        if (lock)
            ServerModule::Lock();
        else
            ServerModule::Unlock();
        return S_OK;
    }

private:
    bool Implements(const IID& iid) const override { return iid == IID_IClassFactory; }
};

__attribute__((constructor)) void Attach()
{
    platform::DebugOutput("Input DllMain");
    morrow::MorrowState::Instance().SetModuleDir(ModuleFolder());
}

// Runs at unload and only writes a debugger line.
__attribute__((destructor)) void Detach()
{
    platform::DebugOutput("Input DllMain");
}

} // namespace

COM_SERVER_EXPORT HRESULT DllGetClassObject(const CLSID* clsid, const IID* iid, void** object)
{
    // Every export catches all exceptions, so none crosses the C boundary; an exception here
    // becomes E_UNEXPECTED.
    try {
        if (clsid == nullptr || iid == nullptr || object == nullptr)
            return E_POINTER;
        *object = nullptr;
        if (!(*clsid == morrow::CLSID_TrGsMonitor))
            return CLASS_E_CLASSNOTAVAILABLE;
        auto* factory = new (std::nothrow) TrGsMonitorFactory();
        if (factory == nullptr)
            return E_OUTOFMEMORY;
        // The factory's QueryInterface decides which iid is accepted; the release afterwards
        // leaves the caller's reference as the only one.
        const HRESULT hr = factory->QueryInterface(*iid, object);
        factory->Release();
        return hr;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

COM_SERVER_EXPORT HRESULT DllCanUnloadNow()
{
    return ServerModule::CanUnloadNow();
}

COM_SERVER_EXPORT HRESULT DllRegisterServer()
{
    try {
        // Always uses machine scope; only DllInstall chooses a scope from its command line.
        return morrow::RegisterMorrow(ServerPath(), RegistrationScope::MACHINE);
    } catch (...) {
        return SELFREG_E_CLASS;
    }
}

COM_SERVER_EXPORT HRESULT DllUnregisterServer()
{
    try {
        return morrow::UnregisterMorrow(ServerPath(), RegistrationScope::MACHINE);
    } catch (...) {
        return SELFREG_E_CLASS;
    }
}

COM_SERVER_EXPORT HRESULT DllInstall(int install, const char16_t* cmdLine)
{
    try {
        // A null command line is treated as empty text before the scope is chosen.
        const RegistrationScope scope
            = ScopeOfInstallCommand(cmdLine != nullptr ? std::u16string_view(cmdLine) : u"");
        if (install == 0)
            return morrow::UnregisterMorrow(ServerPath(), scope);
        const HRESULT hr = morrow::RegisterMorrow(ServerPath(), scope);
        // After a failed registration, the entries already written are removed. The result of that
        // removal is ignored and the registration error is returned.
        if (Failed(hr))
            morrow::UnregisterMorrow(ServerPath(), scope);
        return hr;
    } catch (...) {
        return SELFREG_E_CLASS;
    }
}
