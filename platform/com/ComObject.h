// Base of an object with one interface: QueryInterface, and reference counting that frees at zero.
#pragma once

#include "RefCount.h"
#include "Unknown.h"

namespace com {

template <typename Interface> class ComObject : public Interface {
public:
    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        if (object == nullptr)
            return E_POINTER;
        if (iid == IID_IUnknown || Implements(iid)) {
            *object = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    std::uint32_t AddRef() override { return m_refs.Increment(); }
    std::uint32_t Release() override
    {
        std::uint32_t count = m_refs.Decrement();
        if (count == 0)
            delete this;
        return count;
    }

protected:
    // Virtual here, after the interface's entries, so that Release frees the whole object.
    virtual ~ComObject() = default;
    // The interfaces besides IUnknown that the object answers for with `Interface`.
    virtual bool Implements(const IID& iid) const = 0;

private:
    RefCount m_refs;
};

} // namespace com
