// Base of an object with one dual interface: IUnknown and IDispatch answered from the interface's table.
#pragma once

#include "ComObject.h"
#include "TypeLibrary.h"

namespace com {

// Holds a reference to an InterfaceInfo that must outlive every object built from it; all four
// IDispatch methods answer from that table.
template <typename Interface> class DispatchObject : public ComObject<Interface> {
public:
    explicit DispatchObject(const InterfaceInfo& info)
        : m_info(info)
    {
    }

    HRESULT GetTypeInfoCount(unsigned* count) override
    {
        if (count == nullptr)
            return E_POINTER;
        *count = 1;
        return S_OK;
    }
    HRESULT GetTypeInfo(unsigned index, std::uint32_t, const InterfaceInfo** info) override
    {
        if (info == nullptr)
            return E_POINTER;
        *info = index == 0 ? &m_info : nullptr;
        return index == 0 ? S_OK : DISP_E_BADINDEX;
    }
    HRESULT GetIDsOfNames(
        const IID&, const Bstr* names, unsigned count, std::uint32_t, std::int32_t* dispIds) override
    {
        // The iid and locale are ignored; names are looked up in m_info alone.
        return GetIDsOfNamesFromTable(m_info, names, count, dispIds);
    }
    HRESULT Invoke(std::int32_t dispId, const IID&, std::uint32_t, std::uint16_t flags,
        const DispParams& params, Variant* result, unsigned* argError) override
    {
        // `this` is passed as Interface*, because the table's thunks cast the void* back to the
        // method's own class and need that subobject.
        return InvokeFromTable(
            m_info, static_cast<Interface*>(this), dispId, flags, params, result, argError);
    }

protected:
    // QueryInterface then hands out the dual interface for either IDispatch or the table's own
    // IID; IUnknown is answered by ComObject.
    bool Implements(const IID& iid) const override { return iid == IID_IDispatch || iid == m_info.iid; }

private:
    const InterfaceInfo& m_info;
};

} // namespace com
