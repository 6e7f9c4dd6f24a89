// Registration beyond the common server entries: AppID keys and the component registrar's CLSID.
#include "MorrowRegistration.h"

#include "MorrowTypeLibrary.h"

namespace morrow {
namespace {

// The application identifier written into the AppID entries is the empty text.
constexpr std::string_view kAppIdKey = "AppID\\";
constexpr std::string_view kDllAppIdKey = "AppID\\Morrow.DLL";

std::string CompRegKey()
{
    return "CLSID\\" + com::GuidToString(CLSID_CompReg);
}

} // namespace

com::HRESULT RegisterMorrow(const std::string& serverPath, com::RegistrationScope scope)
{
    const com::HRESULT hr = com::RegisterServer({ kTrGsMonitorClass, kMorrowLib, serverPath }, scope);
    if (com::Failed(hr))
        return hr;
    const std::string libId = com::GuidToString(LIBID_MorrowLib);
    const bool ok = com::WriteClassesKey(scope, kAppIdKey, { { "", "Morrow" } })
        && com::WriteClassesKey(scope, kDllAppIdKey, { { "AppID", "" } })
        && com::RemoveClassesKey(scope, CompRegKey())
        && com::WriteClassesKey(scope, CompRegKey(), { { "", "CompReg Class" } })
        && com::WriteClassesKey(scope, CompRegKey() + "\\InprocServer32",
            { { "", serverPath }, { "ThreadingModel", "Apartment" } })
        && com::WriteClassesKey(scope, CompRegKey() + "\\TypeLib", { { "", libId } });
    return ok ? com::S_OK : com::SELFREG_E_CLASS;
}

com::HRESULT UnregisterMorrow(const std::string& serverPath, com::RegistrationScope scope)
{
    // The keys AppID and CLSID themselves stay.
    const bool ok = com::RemoveClassesKey(scope, kDllAppIdKey) && com::RemoveClassesKey(scope, CompRegKey());
    const com::HRESULT hr = com::UnregisterServer({ kTrGsMonitorClass, kMorrowLib, serverPath }, scope);
    return com::Failed(hr) ? hr : ok ? com::S_OK : com::SELFREG_E_CLASS;
}

} // namespace morrow
