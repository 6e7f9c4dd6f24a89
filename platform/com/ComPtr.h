// Owning interface pointer: one reference, released when the pointer goes.
#pragma once

#include "Unknown.h"

#include <utility>

namespace com {

template <typename T> class ComPtr {
public:
    ComPtr() = default;
    ComPtr(const ComPtr& other)
        : m_ptr(other.m_ptr)
    {
        if (m_ptr)
            m_ptr->AddRef();
    }
    ComPtr(ComPtr&& other) noexcept
        : m_ptr(std::exchange(other.m_ptr, nullptr))
    {
    }
    ComPtr& operator=(ComPtr other) noexcept
    {
        std::swap(m_ptr, other.m_ptr);
        return *this;
    }
    ~ComPtr() { Reset(); }

    // Takes over a reference the caller already holds.
    static ComPtr Attach(T* ptr)
    {
        ComPtr p;
        p.m_ptr = ptr;
        return p;
    }

    void Reset()
    {
        if (m_ptr)
            std::exchange(m_ptr, nullptr)->Release();
    }
    // For out parameters: releases the held reference and answers the slot.
    void** ReceiveVoid()
    {
        Reset();
        return reinterpret_cast<void**>(&m_ptr);
    }

    T* Get() const { return m_ptr; }
    T* operator->() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }

private:
    T* m_ptr = nullptr;
};

} // namespace com
