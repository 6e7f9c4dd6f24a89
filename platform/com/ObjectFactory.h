// The class factory of one class T (default-constructible, created with one reference).
#pragma once

#include "ClassFactory.h"
#include "ComObject.h"

#include <new>

namespace com {

template <typename T> class ObjectFactory final : public ComObject<IClassFactory> {
public:
    HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) override
    {
        if (object == nullptr)
            return E_POINTER;
        *object = nullptr;
        if (outer != nullptr)
            return CLASS_E_NOAGGREGATION;
        T* instance = new (std::nothrow) T();
        if (instance == nullptr)
            return E_OUTOFMEMORY;
        HRESULT hr = instance->QueryInterface(iid, object);
        instance->Release();
        return hr;
    }
    HRESULT LockServer(bool lock) override
    {
        if (lock)
            ServerModule::Lock();
        else
            ServerModule::Unlock();
        return S_OK;
    }

private:
    bool Implements(const IID& iid) const override { return iid == IID_IClassFactory; }
};

} // namespace com

namespace com {

// DllGetClassObject's work for a server of one class T with the given CLSID.
template <typename T>
HRESULT GetClassObjectOf(const CLSID& served, const CLSID* clsid, const IID* iid, void** object)
{
    if (clsid == nullptr || iid == nullptr || object == nullptr)
        return E_POINTER;
    *object = nullptr;
    if (!(*clsid == served))
        return CLASS_E_CLASSNOTAVAILABLE;
    auto* factory = new (std::nothrow) ObjectFactory<T>();
    if (factory == nullptr)
        return E_OUTOFMEMORY;
    HRESULT hr = factory->QueryInterface(*iid, object);
    factory->Release();
    return hr;
}

} // namespace com
