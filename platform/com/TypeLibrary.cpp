// Name and DISPID lookup in a type-library table, and table-driven Invoke.
#include "TypeLibrary.h"

#include <vector>

namespace com {
namespace {

// Answers GetIDsOfNames and Invoke from a static InterfaceInfo table. Names are matched without
// ASCII letter case against method names and against each method's comma-separated parameter list,
// and DISPIDs against each method's id. Both lookups scan in table order and return the first
// match, so a duplicate name or DISPID resolves to the earlier entry. InvokeFromTable checks flags
// and argument count, converts each positional argument to its declared VarType with ChangeType,
// then calls the method's thunk.
bool SameNameNoCase(std::u16string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i] >= u'A' && a[i] <= u'Z' ? a[i] + 32 : a[i];
        // Only A to Z fold to lowercase. A byte above 0x7F counts as one code unit, so a
        // multi-byte non-ASCII name differs in length from its UTF-16 form and does not match.
        char16_t y = b[i] >= 'A' && b[i] <= 'Z' ? b[i] + 32 : static_cast<unsigned char>(b[i]);
        if (x != y)
            return false;
    }
    return true;
}

// Position of a parameter name in a comma-separated list, or -1.
std::int32_t ParamIndex(std::string_view list, std::u16string_view name)
{
    std::int32_t index = 0;
    while (!list.empty()) {
        std::size_t comma = list.find(',');
        std::string_view item = list.substr(0, comma);
        // Leading spaces after each comma are skipped, so "first, second" yields "second" at index
        // 1. Trailing spaces are kept and would stop a match.
        while (!item.empty() && item.front() == ' ')
            item.remove_prefix(1);
        if (SameNameNoCase(name, item))
            return index;
        // The last item has been checked. An empty list, or a name not in it, gives -1.
        if (comma == std::string_view::npos)
            break;
        list.remove_prefix(comma + 1);
        ++index;
    }
    return -1;
}

} // namespace

const MethodInfo* InterfaceInfo::FindByName(std::u16string_view wanted) const
{
    for (const MethodInfo& method : methods)
        if (SameNameNoCase(wanted, method.name))
            return &method;
    return nullptr;
}

const MethodInfo* InterfaceInfo::FindByDispId(std::int32_t dispId) const
{
    for (const MethodInfo& method : methods)
        if (method.dispId == dispId)
            return &method;
    return nullptr;
}

HRESULT GetIDsOfNamesFromTable(
    const InterfaceInfo& info, const Bstr* names, unsigned count, std::int32_t* dispIds)
{
    if (names == nullptr || dispIds == nullptr || count == 0)
        return E_INVALIDARG;
    // names[0] is the member and the remaining names are its parameters, answered with their
    // positions. For example, Repeat, TEXT, missing gives 2, 1, -1 with DISP_E_UNKNOWNNAME.
    const MethodInfo* method = info.FindByName(names[0]);
    HRESULT hr = S_OK;
    dispIds[0] = method ? method->dispId : -1;
    for (unsigned i = 1; i < count; ++i) {
        dispIds[i] = method ? ParamIndex(method->paramNames, names[i]) : -1;
        if (dispIds[i] < 0)
            hr = DISP_E_UNKNOWNNAME;
    }
    // An unknown member sets every id to -1. A known member with one unknown parameter still keeps
    // the other ids filled.
    return method ? hr : DISP_E_UNKNOWNNAME;
}

HRESULT InvokeFromTable(const InterfaceInfo& info, void* object, std::int32_t dispId, std::uint16_t flags,
    const DispParams& params, Variant* result, unsigned* argError)
{
    const MethodInfo* method = info.FindByDispId(dispId);
    if (method == nullptr || method->call == nullptr)
        return DISP_E_MEMBERNOTFOUND;
    // A call that asks for neither a method call nor a property get, such as flags 4 alone, is
    // refused.
    if ((flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET)) == 0)
        return DISP_E_MEMBERNOTFOUND;
    // Optional and named arguments are not supported: the count must equal the declared parameter
    // count exactly.
    if (params.args.size() != method->paramTypes.size())
        return DISP_E_BADPARAMCOUNT;
    std::vector<Variant> args(params.args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        // args[i] pairs with paramTypes[i]. The first failed conversion stores its index in
        // argError and returns that conversion's HRESULT.
        if (HRESULT hr = ChangeType(params.args[i], method->paramTypes[i], args[i]); Failed(hr)) {
            if (argError != nullptr)
                *argError = static_cast<unsigned>(i);
            return hr;
        }
    }
    Variant answer;
    HRESULT hr = DISP_E_EXCEPTION;
    // An exception thrown by the thunk becomes DISP_E_EXCEPTION, and result is left untouched.
    try {
        hr = method->call(object, args, answer);
    } catch (...) {
        return DISP_E_EXCEPTION;
    }
    // The answer is moved out even when the thunk returned a failure HRESULT.
    if (result != nullptr)
        *result = std::move(answer);
    return hr;
}

} // namespace com
