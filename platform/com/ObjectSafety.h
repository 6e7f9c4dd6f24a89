// IObjectSafety: the scripting-safety options an object offers per interface.
#pragma once

#include "Unknown.h"

#include <cstdint>

namespace com {

inline constexpr IID IID_IObjectSafety = MakeGuid("{CB5BDC81-93C1-11CF-8F20-00805F2CD064}");
inline constexpr std::uint32_t INTERFACESAFE_FOR_UNTRUSTED_CALLER = 0x1;
inline constexpr std::uint32_t INTERFACESAFE_FOR_UNTRUSTED_DATA = 0x2;

class IObjectSafety : public IUnknown {
public:
    virtual HRESULT GetInterfaceSafetyOptions(
        const IID& iid, std::uint32_t* supported, std::uint32_t* enabled)
        = 0;
    virtual HRESULT SetInterfaceSafetyOptions(const IID& iid, std::uint32_t mask, std::uint32_t enabled) = 0;

protected:
    ~IObjectSafety() = default;
};

// The options of one object: both bits supported, none enabled at first. `exposed` answers whether the
// object has the interface; others give E_NOINTERFACE.
class SafetyOptions {
public:
    static constexpr std::uint32_t kSupported
        = INTERFACESAFE_FOR_UNTRUSTED_CALLER | INTERFACESAFE_FOR_UNTRUSTED_DATA;

    HRESULT Get(bool exposed, std::uint32_t* supported, std::uint32_t* enabled) const
    {
        if (supported == nullptr || enabled == nullptr)
            return E_POINTER;
        *supported = exposed ? kSupported : 0;
        *enabled = exposed ? m_enabled : 0;
        return exposed ? S_OK : E_NOINTERFACE;
    }
    // Sets the bits of `mask` to their values in `enabled`; a mask with unsupported bits is refused.
    HRESULT Set(bool exposed, std::uint32_t mask, std::uint32_t enabled)
    {
        if (!exposed)
            return E_NOINTERFACE;
        if ((mask & ~kSupported) != 0)
            return E_FAIL;
        m_enabled = (m_enabled & ~mask) | (enabled & mask);
        return S_OK;
    }

private:
    std::uint32_t m_enabled = 0;
};

} // namespace com
