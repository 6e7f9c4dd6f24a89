// Loading a server and calling its registration entries.
#include "ServerLibrary.h"

#include "ServerExports.h"

#include "platform/DynamicLibrary.h"

namespace com {

// Loads the server library the request names, calls DllInstall and then DllRegisterServer or
// DllUnregisterServer as asked, and unloads it again. The first failing stage, its HRESULT and the
// loader message or entry name come back in a RegistrationOutcome.
RegistrationOutcome RunRegistration(const RegistrationRequest& request)
{
    RegistrationOutcome outcome;
    platform::DynamicLibrary library;
    // A bare file name gets "./" in front so it names a file in the current directory: "libx.so"
    // becomes "./libx.so", while "lib/x.so" is kept as it is.
    const std::string path = request.path.find('/') == std::string::npos ? "./" + request.path : request.path;
    if (!library.Load(path)) {
        outcome.stage = RegistrationStage::LOAD_FAILED;
        outcome.hr = HResultFromWin32(library.LastErrorCode());
        outcome.detail = library.LastError();
        return outcome;
    }
    auto fail = [&](RegistrationStage stage, HRESULT hr, const char* entry) {
        outcome.stage = stage;
        outcome.hr = hr;
        outcome.detail = entry;
    };
    // DllInstall gets 0 to unregister and 1 to register, with the install command passed through
    // unchanged.
    if (request.callInstall) {
        auto install = library.SymbolAs<DllInstallFn>(kDllInstall);
        if (install == nullptr)
            fail(RegistrationStage::ENTRY_MISSING, CO_E_ERRORINDLL, kDllInstall);
        else if (HRESULT hr = install(request.unregister ? 0 : 1, request.installCommand.c_str()); Failed(hr))
            fail(RegistrationStage::CALL_FAILED, hr, kDllInstall);
    }
    // Skipped once DllInstall is missing or failed, so the outcome keeps that first failure
    // instead of being overwritten.
    if (outcome.stage == RegistrationStage::DONE && request.callRegisterServer) {
        const char* entry = request.unregister ? kDllUnregisterServer : kDllRegisterServer;
        auto call = library.SymbolAs<DllRegisterServerFn>(entry);
        if (call == nullptr)
            fail(RegistrationStage::ENTRY_MISSING, CO_E_ERRORINDLL, entry);
        else if (HRESULT hr = call(); Failed(hr))
            fail(RegistrationStage::CALL_FAILED, hr, entry);
    }
    // Reached on every path after a successful load, including a missing or failing entry.
    library.Unload();
    return outcome;
}

} // namespace com
