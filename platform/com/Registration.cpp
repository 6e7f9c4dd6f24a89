// Registration entries written with the platform registry.
#include "Registration.h"

#include "platform/Paths.h"
#include "platform/Registry.h"

namespace com {
namespace {

using platform::reg::Hive;
using platform::reg::Key;

// Prefix under the current user's hive for USER scope, where the same subkeys go that MACHINE
// writes directly under HKCR.
constexpr std::string_view kUserClasses = "Software\\Classes\\";

Hive HiveOf(RegistrationScope scope)
{
    return scope == RegistrationScope::USER ? Hive::CurrentUser : Hive::ClassesRoot;
}

std::string PathOf(RegistrationScope scope, std::string_view subKey)
{
    // USER with "CLSID\\{...}" gives "Software\\Classes\\CLSID\\{...}" under CurrentUser; MACHINE
    // keeps the subkey as it is under ClassesRoot.
    return scope == RegistrationScope::USER ? std::string(kUserClasses) + std::string(subKey)
                                            : std::string(subKey);
}

std::string VersionText(const TypeLibraryInfo& typeLibrary)
{
    // Major version 1 and minor version 0 give "1.0".
    return std::to_string(typeLibrary.majorVersion) + "." + std::to_string(typeLibrary.minorVersion);
}

std::string ClsidKey(const ClassInfo& cls)
{
    return "CLSID\\" + GuidToString(cls.clsid);
}

} // namespace

bool WriteClassesKey(RegistrationScope scope, std::string_view subKey,
    std::initializer_list<std::pair<std::string_view, std::string_view>> values)
{
    Key key;
    // An empty value list still creates the key, which is how RegisterServer makes the
    // Programmable key.
    if (Key::Create(HiveOf(scope), PathOf(scope, subKey), key) != platform::reg::kSuccess)
        return false;
    for (const auto& [name, data] : values)
        if (key.SetString(name, data) != platform::reg::kSuccess)
            return false;
    return true;
}

bool RemoveClassesKey(RegistrationScope scope, std::string_view subKey)
{
    long result = platform::reg::DeleteTree(HiveOf(scope), PathOf(scope, subKey));
    // kFileNotFound counts as success, so removing a key twice, or removing an unregistered
    // server, does not fail.
    return result == platform::reg::kSuccess || result == platform::reg::kFileNotFound;
}

HRESULT RegisterTypeLibrary(
    const TypeLibraryInfo& typeLibrary, const std::string& path, RegistrationScope scope)
{
    const std::string libId = GuidToString(typeLibrary.libId);
    const std::string base = "TypeLib\\" + libId + "\\" + VersionText(typeLibrary);
    // The whole TypeLib\{LIBID} tree is removed first, so earlier version keys are dropped; the &&
    // chain stops at the first failing step.
    bool ok = RemoveClassesKey(scope, "TypeLib\\" + libId)
        && WriteClassesKey(scope, base, { { "", typeLibrary.helpString } })
        && WriteClassesKey(
            scope, base + "\\" + std::to_string(typeLibrary.lcid) + "\\linux", { { "", path } })
        && WriteClassesKey(scope, base + "\\FLAGS", { { "", "0" } })
        && WriteClassesKey(scope, base + "\\HELPDIR", { { "", platform::DirName(path) } });
    // Once ok is false, the && chain skips the remaining interface writes, though the loop still
    // runs to its end.
    for (const InterfaceInfo* info : typeLibrary.interfaces) {
        const std::string key = "Interface\\" + GuidToString(info->iid);
        ok = ok && RemoveClassesKey(scope, key) && WriteClassesKey(scope, key, { { "", info->name } })
            && WriteClassesKey(
                scope, key + "\\TypeLib", { { "", libId }, { "Version", VersionText(typeLibrary) } });
    }
    return ok ? S_OK : TYPE_E_REGISTRYACCESS;
}

HRESULT UnregisterTypeLibrary(const TypeLibraryInfo& typeLibrary, RegistrationScope scope)
{
    bool ok = RemoveClassesKey(scope, "TypeLib\\" + GuidToString(typeLibrary.libId));
    // RemoveClassesKey comes first in the && chain, so each key is still tried after an earlier
    // failure, and ok only records that failure.
    for (const InterfaceInfo* info : typeLibrary.interfaces)
        ok = RemoveClassesKey(scope, "Interface\\" + GuidToString(info->iid)) && ok;
    return ok ? S_OK : TYPE_E_REGISTRYACCESS;
}

HRESULT RegisterServer(const ServerRegistration& server, RegistrationScope scope)
{
    const ClassInfo& cls = server.cls;
    const std::string clsid = GuidToString(cls.clsid);
    const std::string clsidKey = ClsidKey(cls);
    const std::string libId = GuidToString(server.typeLibrary.libId);
    // The ProgID keys are written over without removal. The CLSID key is removed and written again
    // whole, dropping any subkeys left by an earlier registration.
    bool ok = WriteClassesKey(scope, cls.progId, { { "", cls.helpString } })
        && WriteClassesKey(scope, std::string(cls.progId) + "\\CLSID", { { "", clsid } })
        && WriteClassesKey(scope, cls.versionIndependentProgId, { { "", cls.helpString } })
        && WriteClassesKey(scope, std::string(cls.versionIndependentProgId) + "\\CLSID", { { "", clsid } })
        && WriteClassesKey(
            scope, std::string(cls.versionIndependentProgId) + "\\CurVer", { { "", cls.progId } })
        && RemoveClassesKey(scope, clsidKey) && WriteClassesKey(scope, clsidKey, { { "", cls.helpString } })
        && WriteClassesKey(scope, clsidKey + "\\ProgID", { { "", cls.progId } })
        && WriteClassesKey(
            scope, clsidKey + "\\VersionIndependentProgID", { { "", cls.versionIndependentProgId } })
        && WriteClassesKey(scope, clsidKey + "\\Programmable", {})
        && WriteClassesKey(scope, clsidKey + "\\InprocServer32",
            { { "", server.serverPath }, { "ThreadingModel", "Apartment" } })
        && WriteClassesKey(scope, clsidKey + "\\TypeLib", { { "", libId } });
    if (!ok)
        return SELFREG_E_CLASS;
    // The class keys are written before the type library, and a failure in each part maps to its
    // own SELFREG code.
    return Failed(RegisterTypeLibrary(server.typeLibrary, server.serverPath, scope)) ? SELFREG_E_TYPELIB
                                                                                     : S_OK;
}

HRESULT UnregisterServer(const ServerRegistration& server, RegistrationScope scope)
{
    const ClassInfo& cls = server.cls;
    // Stops at the first failing removal and leaves the later keys; keys that are already missing
    // count as removed.
    bool ok = RemoveClassesKey(scope, cls.progId) && RemoveClassesKey(scope, cls.versionIndependentProgId)
        && RemoveClassesKey(scope, ClsidKey(cls));
    if (!ok)
        return SELFREG_E_CLASS;
    return Failed(UnregisterTypeLibrary(server.typeLibrary, scope)) ? SELFREG_E_TYPELIB : S_OK;
}

RegistrationScope ScopeOfInstallCommand(std::u16string_view cmdLine)
{
    // OR with 0x20 folds ASCII upper case to lower: 'U' (0x55) | 0x20 = 0x75, 'u'. Only a text of
    // exactly four characters can match, so "users" or "" gives MACHINE.
    const bool user = cmdLine.size() == 4 && (cmdLine[0] | 0x20) == u'u' && (cmdLine[1] | 0x20) == u's'
        && (cmdLine[2] | 0x20) == u'e' && (cmdLine[3] | 0x20) == u'r';
    return user ? RegistrationScope::USER : RegistrationScope::MACHINE;
}

HRESULT InstallServer(const ServerRegistration& server, bool install, std::u16string_view cmdLine)
{
    const RegistrationScope scope = ScopeOfInstallCommand(cmdLine);
    if (!install)
        return UnregisterServer(server, scope);
    HRESULT hr = RegisterServer(server, scope);
    // A partial registration is rolled back; the unregister result is dropped so the caller sees
    // the registration's own failure code.
    if (Failed(hr))
        UnregisterServer(server, scope);
    return hr;
}

} // namespace com
