// Registry entries of an in-process server: ProgIDs, CLSID with InprocServer32, and its type library.
#pragma once

#include "TypeLibrary.h"

#include <string>
#include <string_view>

namespace com {

// MACHINE writes the machine's classes (HKCR), USER the current user's (HKCU\Software\Classes).
enum class RegistrationScope { MACHINE, USER };

struct ServerRegistration {
    const ClassInfo& cls;
    const TypeLibraryInfo& typeLibrary;
    std::string serverPath; // full path of the server library
};

// Writes ProgID, version-independent ProgID, CLSID (replaced whole) and the type library.
HRESULT RegisterServer(const ServerRegistration& server, RegistrationScope scope);
// Removes what RegisterServer wrote; keys already gone are no failure.
HRESULT UnregisterServer(const ServerRegistration& server, RegistrationScope scope);

// TypeLib\{LIBID}\<major.minor> with the library's path, and Interface\{IID} for each interface.
HRESULT RegisterTypeLibrary(
    const TypeLibraryInfo& typeLibrary, const std::string& path, RegistrationScope scope);
HRESULT UnregisterTypeLibrary(const TypeLibraryInfo& typeLibrary, RegistrationScope scope);

// DllInstall's work: "user" (any case) chooses the user's classes, anything else the machine's; a failed
// install is undone.
HRESULT InstallServer(const ServerRegistration& server, bool install, std::u16string_view cmdLine);

} // namespace com
