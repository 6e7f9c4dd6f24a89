// Registration entries written with the platform registry.
#include "Registration.h"

#include "platform/Paths.h"
#include "platform/Registry.h"

namespace com {
namespace {

using platform::reg::Hive;
using platform::reg::Key;

constexpr std::string_view kUserClasses = "Software\\Classes\\";

Hive HiveOf(RegistrationScope scope)
{
    return scope == RegistrationScope::USER ? Hive::CurrentUser : Hive::ClassesRoot;
}

std::string PathOf(RegistrationScope scope, std::string_view subKey)
{
    return scope == RegistrationScope::USER ? std::string(kUserClasses) + std::string(subKey)
                                            : std::string(subKey);
}

// Creates the key and sets its default value and named values; false on any failure.
bool Write(RegistrationScope scope, std::string_view subKey,
    std::initializer_list<std::pair<std::string_view, std::string_view>> values)
{
    Key key;
    if (Key::Create(HiveOf(scope), PathOf(scope, subKey), key) != platform::reg::kSuccess)
        return false;
    for (const auto& [name, data] : values)
        if (key.SetString(name, data) != platform::reg::kSuccess)
            return false;
    return true;
}

bool Remove(RegistrationScope scope, std::string_view subKey)
{
    long result = platform::reg::DeleteTree(HiveOf(scope), PathOf(scope, subKey));
    return result == platform::reg::kSuccess || result == platform::reg::kFileNotFound;
}

std::string VersionText(const TypeLibraryInfo& typeLibrary)
{
    return std::to_string(typeLibrary.majorVersion) + "." + std::to_string(typeLibrary.minorVersion);
}

std::string ClsidKey(const ClassInfo& cls)
{
    return "CLSID\\" + GuidToString(cls.clsid);
}

} // namespace

HRESULT RegisterTypeLibrary(
    const TypeLibraryInfo& typeLibrary, const std::string& path, RegistrationScope scope)
{
    const std::string libId = GuidToString(typeLibrary.libId);
    const std::string base = "TypeLib\\" + libId + "\\" + VersionText(typeLibrary);
    bool ok = Remove(scope, "TypeLib\\" + libId) && Write(scope, base, { { "", typeLibrary.helpString } })
        && Write(scope, base + "\\" + std::to_string(typeLibrary.lcid) + "\\linux", { { "", path } })
        && Write(scope, base + "\\FLAGS", { { "", "0" } })
        && Write(scope, base + "\\HELPDIR", { { "", platform::DirName(path) } });
    for (const InterfaceInfo* info : typeLibrary.interfaces) {
        const std::string key = "Interface\\" + GuidToString(info->iid);
        ok = ok && Remove(scope, key) && Write(scope, key, { { "", info->name } })
            && Write(scope, key + "\\TypeLib", { { "", libId }, { "Version", VersionText(typeLibrary) } });
    }
    return ok ? S_OK : TYPE_E_REGISTRYACCESS;
}

HRESULT UnregisterTypeLibrary(const TypeLibraryInfo& typeLibrary, RegistrationScope scope)
{
    bool ok = Remove(scope, "TypeLib\\" + GuidToString(typeLibrary.libId));
    for (const InterfaceInfo* info : typeLibrary.interfaces)
        ok = Remove(scope, "Interface\\" + GuidToString(info->iid)) && ok;
    return ok ? S_OK : TYPE_E_REGISTRYACCESS;
}

HRESULT RegisterServer(const ServerRegistration& server, RegistrationScope scope)
{
    const ClassInfo& cls = server.cls;
    const std::string clsid = GuidToString(cls.clsid);
    const std::string clsidKey = ClsidKey(cls);
    const std::string libId = GuidToString(server.typeLibrary.libId);
    bool ok = Write(scope, cls.progId, { { "", cls.helpString } })
        && Write(scope, std::string(cls.progId) + "\\CLSID", { { "", clsid } })
        && Write(scope, cls.versionIndependentProgId, { { "", cls.helpString } })
        && Write(scope, std::string(cls.versionIndependentProgId) + "\\CLSID", { { "", clsid } })
        && Write(scope, std::string(cls.versionIndependentProgId) + "\\CurVer", { { "", cls.progId } })
        && Remove(scope, clsidKey) && Write(scope, clsidKey, { { "", cls.helpString } })
        && Write(scope, clsidKey + "\\ProgID", { { "", cls.progId } })
        && Write(scope, clsidKey + "\\VersionIndependentProgID", { { "", cls.versionIndependentProgId } })
        && Write(scope, clsidKey + "\\Programmable", {})
        && Write(scope, clsidKey + "\\InprocServer32",
            { { "", server.serverPath }, { "ThreadingModel", "Apartment" } })
        && Write(scope, clsidKey + "\\TypeLib", { { "", libId } });
    if (!ok)
        return SELFREG_E_CLASS;
    return Failed(RegisterTypeLibrary(server.typeLibrary, server.serverPath, scope)) ? SELFREG_E_TYPELIB
                                                                                     : S_OK;
}

HRESULT UnregisterServer(const ServerRegistration& server, RegistrationScope scope)
{
    const ClassInfo& cls = server.cls;
    bool ok = Remove(scope, cls.progId) && Remove(scope, cls.versionIndependentProgId)
        && Remove(scope, ClsidKey(cls));
    if (!ok)
        return SELFREG_E_CLASS;
    return Failed(UnregisterTypeLibrary(server.typeLibrary, scope)) ? SELFREG_E_TYPELIB : S_OK;
}

HRESULT InstallServer(const ServerRegistration& server, bool install, std::u16string_view cmdLine)
{
    const bool user = cmdLine.size() == 4 && (cmdLine[0] | 0x20) == u'u' && (cmdLine[1] | 0x20) == u's'
        && (cmdLine[2] | 0x20) == u'e' && (cmdLine[3] | 0x20) == u'r';
    const RegistrationScope scope = user ? RegistrationScope::USER : RegistrationScope::MACHINE;
    if (!install)
        return UnregisterServer(server, scope);
    HRESULT hr = RegisterServer(server, scope);
    if (Failed(hr))
        UnregisterServer(server, scope);
    return hr;
}

} // namespace com
