// Shared libraries: load by path, find symbols, unload; the attach-and-refuse convention.
#pragma once

#include <string>

namespace platform {

// A library may export `extern "C" int VelmoraAttachResult(void)`, answering whether the attach work of
// its load-time constructor succeeded (non-zero) or refused the load (0). Load() unloads a library that
// refused and reports the load as failed, as Windows does when DllMain returns FALSE.
inline constexpr const char* kAttachResultSymbol = "VelmoraAttachResult";

class DynamicLibrary {
public:
    // HONOURED: our loader's convention. IGNORED: a plain load, as an outside program makes it.
    enum class AttachCheck { HONOURED, IGNORED };

    DynamicLibrary() = default;
    ~DynamicLibrary(); // does not unload: call Unload() for that, as libraries stay until the process ends
    DynamicLibrary(DynamicLibrary&& other) noexcept;
    DynamicLibrary& operator=(DynamicLibrary&& other) noexcept;
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    bool Load(const std::string& path, AttachCheck check = AttachCheck::HONOURED);
    void* Symbol(const char* name) const;
    template <typename Function> Function SymbolAs(const char* name) const
    {
        return reinterpret_cast<Function>(Symbol(name));
    }
    void Unload();

    bool IsLoaded() const { return m_handle != nullptr; }
    // Non-zero code of the last failure (126 module not found, 1114 attach refused, 127 no symbol).
    unsigned long LastErrorCode() const { return m_errorCode; }
    const std::string& LastError() const { return m_error; }

private:
    void* m_handle = nullptr;
    mutable unsigned long m_errorCode = 0;
    mutable std::string m_error;
};

} // namespace platform
