// The registry entries of the browser control: class, ProgIDs, type library, AppID and the registrar class.
#pragma once

#include "platform/com/Registration.h"

#include <string>

namespace morrow {

com::HRESULT RegisterMorrow(const std::string& serverPath, com::RegistrationScope scope);
com::HRESULT UnregisterMorrow(const std::string& serverPath, com::RegistrationScope scope);

} // namespace morrow
