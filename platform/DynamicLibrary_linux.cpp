// dlopen/dlsym with the attach-result check.
#include "DynamicLibrary.h"

#include <dlfcn.h>
#include <utility>

namespace platform {
namespace {

// The values LastErrorCode reports, as the header lists them.
constexpr unsigned long kModuleNotFound = 126;
constexpr unsigned long kProcNotFound = 127;
constexpr unsigned long kAttachFailed = 1114;

} // namespace

DynamicLibrary::~DynamicLibrary() = default;

// The source keeps no handle, so only one object can Unload the library.
DynamicLibrary::DynamicLibrary(DynamicLibrary&& other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr))
    , m_errorCode(other.m_errorCode)
    , m_error(std::move(other.m_error))
{
}

// Like the destructor, this never unloads a library this object held; Unload first for that.
DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept
{
    m_handle = std::exchange(other.m_handle, nullptr);
    m_errorCode = other.m_errorCode;
    m_error = std::move(other.m_error);
    return *this;
}

bool DynamicLibrary::Load(const std::string& path, AttachCheck check)
{
    // Unloading first leaves the object empty after a failed Load.
    Unload();
    // RTLD_NOW resolves every symbol now, so a missing dependency fails the load here; RTLD_LOCAL
    // keeps its symbols out of libraries loaded later.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = ::dlerror();
        m_errorCode = kModuleNotFound;
        m_error = why != nullptr ? why : "cannot load " + path;
        return false;
    }
    using AttachResult = int (*)();
    // Load-time constructors have run by now, so their result is asked afterwards; with IGNORED,
    // or without the symbol, the library counts as attached.
    if (auto attach = reinterpret_cast<AttachResult>(::dlsym(handle, kAttachResultSymbol));
        check == AttachCheck::HONOURED && attach != nullptr && attach() == 0) {
        ::dlclose(handle);
        m_errorCode = kAttachFailed;
        m_error = "the library refused to attach: " + path;
        return false;
    }
    m_handle = handle;
    m_errorCode = 0;
    m_error.clear();
    return true;
}

void* DynamicLibrary::Symbol(const char* name) const
{
    if (m_handle == nullptr || name == nullptr)
        return nullptr;
    ::dlerror();
    void* symbol = ::dlsym(m_handle, name);
    if (symbol == nullptr) {
        m_errorCode = kProcNotFound;
        m_error = std::string("no symbol ") + name;
    }
    return symbol;
}

void DynamicLibrary::Unload()
{
    // On an empty object this does nothing.
    if (m_handle != nullptr)
        ::dlclose(m_handle);
    m_handle = nullptr;
}

} // namespace platform
