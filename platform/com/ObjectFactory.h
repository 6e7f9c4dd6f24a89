// The class factory of one class T, its objects created with one reference. A class that can be
// aggregated is constructible from the outer unknown and hands out its own IUnknown through
// NonDelegatingUnknown(); any other class is default-constructible and refuses an outer object.
#pragma once

#include "ClassFactory.h"
#include "ComObject.h"

#include <new>

namespace com {

template <typename T>
concept Aggregatable = requires(IUnknown* outer)
{
    (new T(outer))->NonDelegatingUnknown();
};

template <typename T> class ObjectFactory final : public ComObject<IClassFactory> {
public:
    HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) override
    {
        if (object == nullptr)
            return E_POINTER;
        *object = nullptr;
        if constexpr (Aggregatable<T>) {
            // The outer object may only ask for the inner object's own IUnknown.
            if (outer != nullptr && !(iid == IID_IUnknown))
                return CLASS_E_NOAGGREGATION;
            T* instance = new (std::nothrow) T(outer);
            if (instance == nullptr)
                return E_OUTOFMEMORY;
            IUnknown* own = instance->NonDelegatingUnknown();
            if (outer != nullptr) {
                *object = own; // the outer object keeps the reference the object was created with
                return S_OK;
            }
            return Answer(own, iid, object);
        } else {
            if (outer != nullptr)
                return CLASS_E_NOAGGREGATION;
            T* instance = new (std::nothrow) T();
            if (instance == nullptr)
                return E_OUTOFMEMORY;
            return Answer(instance, iid, object);
        }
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

    // Answers the asked interface of a new object and drops the reference it was created with.
    template <typename Unknown> static HRESULT Answer(Unknown* created, const IID& iid, void** object)
    {
        const HRESULT hr = created->QueryInterface(iid, object);
        created->Release();
        return hr;
    }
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
