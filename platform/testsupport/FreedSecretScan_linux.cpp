// The program's operator new and delete on malloc and free, with a look into every block given back.
#include "FreedSecretScan.h"

#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <new>

namespace platform::testsupport {
namespace {

std::atomic<FreedSecretScan*> g_scan { nullptr };

// Zeroed, so that what a block holds when it is given back was written while it lived, not left behind in
// the memory by an earlier user (libraries that free without wiping).
void* Allocate(std::size_t size) noexcept
{
    return std::calloc(1, size == 0 ? 1 : size);
}

void Release(void* block) noexcept
{
    if (block == nullptr)
        return;
    if (FreedSecretScan* scan = g_scan.load())
        scan->Inspect(block, malloc_usable_size(block));
    std::free(block);
}

} // namespace

FreedSecretScan::FreedSecretScan(std::string_view secret)
    : m_secret(secret)
{
    g_scan = this;
}

FreedSecretScan::~FreedSecretScan()
{
    g_scan = nullptr;
}

void FreedSecretScan::Inspect(const void* block, std::size_t size)
{
    if (!m_secret.empty() && ::memmem(block, size, m_secret.data(), m_secret.size()) != nullptr)
        ++m_hits;
}

} // namespace platform::testsupport

using platform::testsupport::Allocate;
using platform::testsupport::Release;

// Every form that allocates or gives back an ordinary block, so that the pairs stay malloc and free.
void* operator new(std::size_t size)
{
    if (void* block = Allocate(size))
        return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}
void operator delete(void* block) noexcept
{
    Release(block);
}
void operator delete[](void* block) noexcept
{
    Release(block);
}
void operator delete(void* block, std::size_t) noexcept
{
    Release(block);
}
void operator delete[](void* block, std::size_t) noexcept
{
    Release(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept
{
    Release(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    Release(block);
}
