// The exports of libCAControl.so; nothing is thrown across them.
#include "CAImpl2.h"
#include "CAImpl2TypeLibrary.h"

#include "platform/Paths.h"
#include "platform/com/ObjectFactory.h"
#include "platform/com/Registration.h"
#include "platform/com/ServerExports.h"

#include <string_view>

namespace {

using namespace com;

std::string ServerPath()
{
    // Its address lies inside this library, which lets ModuleDir find the folder the library was
    // loaded from.
    static const int anchor = 0;
    return platform::JoinPath(platform::ModuleDir(&anchor), "libCAControl.so");
}

ServerRegistration Registration()
{
    // Registering and unregistering build the same class, type library and path, so one undoes the
    // other.
    return ServerRegistration { cacontrol::kCAImpl2Class, cacontrol::kCAControlLib, ServerPath() };
}

} // namespace

COM_SERVER_EXPORT HRESULT DllGetClassObject(const CLSID* clsid, const IID* iid, void** object)
{
    // No exception may leave an exported function; each export that can throw turns it into an
    // error HRESULT instead.
    try {
        return GetClassObjectOf<cacontrol::CAImpl2>(cacontrol::CLSID_CAImpl2, clsid, iid, object);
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
        return RegisterServer(Registration(), RegistrationScope::MACHINE);
    } catch (...) {
        return SELFREG_E_CLASS;
    }
}

COM_SERVER_EXPORT HRESULT DllUnregisterServer()
{
    try {
        return UnregisterServer(Registration(), RegistrationScope::MACHINE);
    } catch (...) {
        return SELFREG_E_CLASS;
    }
}

COM_SERVER_EXPORT HRESULT DllInstall(int install, const char16_t* cmdLine)
{
    try {
        // A nonzero `install` installs and zero uninstalls; a null command line is passed on as
        // empty.
        return InstallServer(
            Registration(), install != 0, cmdLine != nullptr ? std::u16string_view(cmdLine) : u"");
    } catch (...) {
        return SELFREG_E_CLASS;
    }
}
