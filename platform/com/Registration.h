// Registry entries of an in-process server: ProgIDs, CLSID with InprocServer32, and its type library.
#pragma once

#include "TypeLibrary.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace com {

// MACHINE writes the machine's classes (HKCR), USER the current user's (HKCU\Software\Classes).
enum class RegistrationScope { MACHINE, USER };

struct ServerRegistration {
    const ClassInfo& cls;
    const TypeLibraryInfo& typeLibrary;
    std::string serverPath; // full path of the server library
};

// Creates a key under the scope's classes and sets its default ("") and named values; false on a failure.
bool WriteClassesKey(RegistrationScope scope, std::string_view subKey,
    std::initializer_list<std::pair<std::string_view, std::string_view>> values);
// Deletes a key under the scope's classes with its subkeys; a missing key is no failure.
bool RemoveClassesKey(RegistrationScope scope, std::string_view subKey);

// Writes ProgID, version-independent ProgID, CLSID (replaced whole) and the type library.
HRESULT RegisterServer(const ServerRegistration& server, RegistrationScope scope);
// Removes what RegisterServer wrote; keys already gone are no failure.
HRESULT UnregisterServer(const ServerRegistration& server, RegistrationScope scope);

// TypeLib\{LIBID}\<major.minor> with the library's path, and Interface\{IID} for each interface.
HRESULT RegisterTypeLibrary(
    const TypeLibraryInfo& typeLibrary, const std::string& path, RegistrationScope scope);
HRESULT UnregisterTypeLibrary(const TypeLibraryInfo& typeLibrary, RegistrationScope scope);

// The scope DllInstall's command text asks for: "user" (any case) the user's classes, else the machine's.
RegistrationScope ScopeOfInstallCommand(std::u16string_view cmdLine);

// DllInstall's work: "user" (any case) chooses the user's classes, anything else the machine's; a failed
// install is undone.
HRESULT InstallServer(const ServerRegistration& server, bool install, std::u16string_view cmdLine);

} // namespace com
