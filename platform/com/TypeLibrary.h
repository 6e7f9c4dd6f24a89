// The static type-library table compiled into a server: interfaces, methods, DISPIDs, parameters, help.
#pragma once

#include "Dispatch.h"
#include "Guid.h"
#include "Variant.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace com {

// Calls one method on an object whose arguments already have the declared types.
using MethodThunk = HRESULT (*)(void* object, std::span<const Variant> args, Variant& result);

struct MethodInfo {
    std::string_view name;
    std::int32_t dispId = 0;
    std::string_view helpString;
    std::string_view paramNames; // comma-separated, in order
    std::span<const VarType> paramTypes;
    MethodThunk call = nullptr;
};

struct InterfaceInfo {
    IID iid;
    std::string_view name;
    std::string_view helpString;
    std::span<const MethodInfo> methods;

    // Names compare without letter case, as script engines expect.
    const MethodInfo* FindByName(std::u16string_view name) const;
    const MethodInfo* FindByDispId(std::int32_t dispId) const;
};

struct ClassInfo {
    CLSID clsid;
    std::string_view name;
    std::string_view helpString;
    std::string_view progId;
    std::string_view versionIndependentProgId;
    const InterfaceInfo* defaultInterface = nullptr;
};

struct TypeLibraryInfo {
    Guid libId;
    std::string_view name;
    std::uint16_t majorVersion = 1;
    std::uint16_t minorVersion = 0;
    std::uint32_t lcid = 0;
    std::string_view helpString;
    std::span<const InterfaceInfo* const> interfaces;
};

// GetIDsOfNames and Invoke of a dual interface, answered from its table for `object`.
HRESULT GetIDsOfNamesFromTable(
    const InterfaceInfo& info, const Bstr* names, unsigned count, std::int32_t* dispIds);
HRESULT InvokeFromTable(const InterfaceInfo& info, void* object, std::int32_t dispId, std::uint16_t flags,
    const DispParams& params, Variant* result, unsigned* argError);

} // namespace com
