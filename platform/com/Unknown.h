// IUnknown: interface lookup and reference counting, the first three entries of every interface.
#pragma once

#include "Guid.h"
#include "HResult.h"

#include <cstdint>

namespace com {

// Interfaces have no virtual destructor, so that their tables hold exactly the declared entries;
// an object frees itself when Release brings its count to zero.
class IUnknown {
public:
    virtual HRESULT QueryInterface(const IID& iid, void** object) = 0;
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;

protected:
    ~IUnknown() = default;
};

} // namespace com
