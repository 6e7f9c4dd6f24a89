// Binding libTesker.so's exports by name.
#include "TeskerApi.h"

#include "platform/EntryPoints.h"
#include "platform/Paths.h"

bool TeskerApi::Load(const std::string& path, std::string& missing)
{
    // When the load itself fails, `missing` gets the loader's error text rather than an export
    // name.
    if (!library.Load(path)) {
        missing = library.LastError();
        return false;
    }
    return Bind(library, missing);
}

bool TeskerApi::Bind(const platform::DynamicLibrary& loaded, std::string& missing)
{
// Each export becomes one entry pairing its name with the member of the same name, so the table
// follows TESKER_EXPORTS in order and count.
#define TESKER_API_ENTRY(name, parameters, arguments) platform::EntryPoint(#name, name),
    const platform::EntryPoint table[] = { TESKER_EXPORTS(TESKER_API_ENTRY) };
#undef TESKER_API_ENTRY
    return platform::BindEntryPoints(loaded, table, missing);
}

TeskerApi& Tesker()
{
    static TeskerApi api;
    // The library is loaded once, on the first call; a failed load is not retried, so callers
    // check library.IsLoaded().
    static const bool loaded = [] {
        std::string missing;
        return api.Load(platform::JoinPath(platform::ProgramDir(), "libTesker.so"), missing);
    }();
    (void)loaded;
    return api;
}
