// The exports of libMorrow.so and its attach; nothing is thrown across them.
#include "MorrowRegistration.h"
#include "MorrowState.h"
#include "TrGsMonitor.h"

#include "platform/DebugOutput.h"
#include "platform/Paths.h"
#include "platform/com/ObjectFactory.h"
#include "platform/com/ServerExports.h"

#include <string_view>

namespace {

using namespace com;

std::string ModuleFolder()
{
    return platform::ModuleDir(reinterpret_cast<const void*>(&ModuleFolder));
}

std::string ServerPath()
{
    return platform::JoinPath(ModuleFolder(), "libMorrow.so");
}

HRESULT Register(RegistrationScope scope)
{
    return morrow::RegisterMorrow(ServerPath(), scope);
}

HRESULT Unregister(RegistrationScope scope)
{
    return morrow::UnregisterMorrow(ServerPath(), scope);
}

__attribute__((constructor)) void Attach()
{
    platform::DebugOutput("Input DllMain");
    morrow::MorrowState::Instance().SetModuleDir(ModuleFolder());
}

__attribute__((destructor)) void Detach()
{
    platform::DebugOutput("Input DllMain");
}

} // namespace

COM_SERVER_EXPORT HRESULT DllGetClassObject(const CLSID* clsid, const IID* iid, void** object)
{
    try {
        return GetClassObjectOf<morrow::TrGsMonitor>(morrow::CLSID_TrGsMonitor, clsid, iid, object);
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
        return Register(RegistrationScope::MACHINE);
    } catch (...) {
        return SELFREG_E_CLASS;
    }
}

COM_SERVER_EXPORT HRESULT DllUnregisterServer()
{
    try {
        return Unregister(RegistrationScope::MACHINE);
    } catch (...) {
        return SELFREG_E_CLASS;
    }
}

COM_SERVER_EXPORT HRESULT DllInstall(int install, const char16_t* cmdLine)
{
    try {
        return InstallServer(
            install != 0, cmdLine != nullptr ? std::u16string_view(cmdLine) : u"", Register, Unregister);
    } catch (...) {
        return SELFREG_E_CLASS;
    }
}
