// Resolves every entry point of the token API by name.
#include "sim/usbkey/tests/ZfPrvApiTable.h"

#include "platform/DynamicLibrary.h"
#include "platform/Paths.h"

#include <mutex>

const ZfPrvApiTable* LoadZfPrvApi(std::string& error)
{
    static platform::DynamicLibrary library;
    static ZfPrvApiTable table;
    static std::string loadError;
    static std::once_flag once;
    std::call_once(once, [] {
        if (!library.Load(platform::JoinPath(platform::ProgramDir(), "libZfPrvApi.so"))) {
            loadError = library.LastError();
            return;
        }
#define ZF_API_RESOLVE(name)                                                                                 \
    table.name = library.SymbolAs<decltype(table.name)>(#name);                                              \
    if (table.name == nullptr && loadError.empty())                                                          \
        loadError = "missing entry " #name;
        ZF_API_ENTRIES(ZF_API_RESOLVE)
#undef ZF_API_RESOLVE
    });
    error = loadError;
    return loadError.empty() ? &table : nullptr;
}
