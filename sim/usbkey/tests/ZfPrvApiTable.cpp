// Resolves every entry point of the token API by name.
#include "sim/usbkey/tests/ZfPrvApiTable.h"

#include "platform/DynamicLibrary.h"
#include "platform/EntryPoints.h"
#include "platform/Paths.h"

#include <mutex>

const ZfPrvApiTable* LoadZfPrvApi(std::string& error)
{
    static platform::DynamicLibrary library;
    static ZfPrvApiTable table;
    static std::string loadError;
    static std::once_flag once;
    // The statics live for the whole process, so the library stays loaded and the table stays
    // valid; whatever the first call found, a bound table or an error text, every later call
    // returns again.
    std::call_once(once, [] {
        if (!library.Load(platform::JoinPath(platform::ProgramDir(), "libZfPrvApi.so"))) {
            loadError = library.LastError();
            return;
        }
// Each name listed by ZF_API_ENTRIES becomes an entry that pairs its symbol text with the table
// member it fills.
#define ZF_API_ENTRY(name) platform::EntryPoint(#name, table.name),
        const platform::EntryPoint entries[] = { ZF_API_ENTRIES(ZF_API_ENTRY) };
#undef ZF_API_ENTRY
        if (std::string missing; !platform::BindEntryPoints(library, entries, missing))
            loadError = "missing entry " + missing;
    });
    error = loadError;
    return loadError.empty() ? &table : nullptr;
}
