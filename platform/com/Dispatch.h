// IDispatch: late-bound calls by name through a type-library table (entries 3 to 6 of a dual interface).
#pragma once

#include "Unknown.h"
#include "Variant.h"

#include <vector>

namespace com {

struct InterfaceInfo;

inline constexpr std::uint16_t DISPATCH_METHOD = 1;
inline constexpr std::uint16_t DISPATCH_PROPERTYGET = 2;

// Positional arguments, first argument first (unlike the reversed order of the Windows layout).
struct DispParams {
    std::vector<Variant> args;
};

class IDispatch : public IUnknown {
public:
    virtual HRESULT GetTypeInfoCount(unsigned* count) = 0;
    // The interface's table entry: names, DISPIDs, parameter types and help strings.
    virtual HRESULT GetTypeInfo(unsigned index, std::uint32_t lcid, const InterfaceInfo** info) = 0;
    // names[0] is a method, names[1..] its parameters; unknown names get -1 and DISP_E_UNKNOWNNAME.
    virtual HRESULT GetIDsOfNames(
        const IID& iid, const Bstr* names, unsigned count, std::uint32_t lcid, std::int32_t* dispIds)
        = 0;
    // argError receives the position (from 0) of an argument that could not be converted.
    virtual HRESULT Invoke(std::int32_t dispId, const IID& iid, std::uint32_t lcid, std::uint16_t flags,
        const DispParams& params, Variant* result, unsigned* argError)
        = 0;

protected:
    ~IDispatch() = default;
};

} // namespace com
