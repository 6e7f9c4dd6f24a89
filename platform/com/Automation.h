// Late-bound use of an object: create by ProgID, call a method by name with positional arguments.
#pragma once

#include "Dispatch.h"

#include <string_view>
#include <vector>

namespace com {

// CLSIDFromProgID then CoCreateInstance in-process, asking for `iid`.
HRESULT CreateByProgId(std::string_view progId, const IID& iid, void** object);

// GetIDsOfNames then Invoke as a method call.
HRESULT InvokeByName(
    IDispatch& object, std::u16string_view method, std::vector<Variant> args, Variant& result);

// "0x80040154" for a failure code.
std::string HResultText(HRESULT hr);

} // namespace com
