// Registering a server library from outside, as the registration tool does.
#pragma once

#include "HResult.h"

#include <string>

namespace com {

struct RegistrationRequest {
    std::string path;
    bool unregister = false;
    bool callInstall = false; // DllInstall with installCommand
    bool callRegisterServer = true; // DllRegisterServer / DllUnregisterServer
    std::u16string installCommand;
};

enum class RegistrationStage { DONE, LOAD_FAILED, ENTRY_MISSING, CALL_FAILED };

struct RegistrationOutcome {
    RegistrationStage stage = RegistrationStage::DONE;
    HRESULT hr = S_OK;
    std::string detail; // load error or the entry's name
};

// Loads the library, calls the entries the request names, and unloads it again.
RegistrationOutcome RunRegistration(const RegistrationRequest& request);

} // namespace com
