// Creation by ProgID and calls by name.
#include "Automation.h"

#include "Creation.h"

#include <cstdio>

namespace com {

// Clearing the out pointer first means a failure at any step below leaves the caller holding null
// rather than an old value.
HRESULT CreateByProgId(std::string_view progId, const IID& iid, void** object)
{
    if (object == nullptr)
        return E_POINTER;
    *object = nullptr;
    CLSID clsid;
    if (HRESULT hr = CLSIDFromProgID(progId, clsid); Failed(hr))
        return hr;
    // Only the in-process context is asked for, and no outer object is passed, so the created
    // object is never aggregated.
    return CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, object);
}

HRESULT InvokeByName(
    IDispatch& object, std::u16string_view method, std::vector<Variant> args, Variant& result)
{
    const Bstr name(method);
    std::int32_t dispId = -1;
    if (HRESULT hr = object.GetIDsOfNames(IID_NULL, &name, 1, 0, &dispId); Failed(hr))
        return hr;
    // The arguments are moved into DispParams in the caller's order, first argument first, and no
    // argError slot is passed.
    return object.Invoke(
        dispId, IID_NULL, 0, DISPATCH_METHOD, DispParams { std::move(args) }, &result, nullptr);
}

std::string HResultText(HRESULT hr)
{
    char text[16];
    // The unsigned cast prints a negative failure code as its raw bits; 16 bytes hold "0x", eight
    // digits and the terminator.
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(hr));
    return text;
}

} // namespace com
