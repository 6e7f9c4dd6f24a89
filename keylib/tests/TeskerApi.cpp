// Binding libTesker.so's exports by name.
#include "TeskerApi.h"

#include "platform/Paths.h"

bool TeskerApi::Load(const std::string& path, std::string& missing)
{
    if (!library.Load(path)) {
        missing = library.LastError();
        return false;
    }
#define TESKER_EXPORT(name)                                                                                  \
    name = library.SymbolAs<decltype(name)>(#name);                                                          \
    if (name == nullptr) {                                                                                   \
        missing = #name;                                                                                     \
        return false;                                                                                        \
    }
#include "TeskerExportList.h"
#undef TESKER_EXPORT
    return true;
}

TeskerApi& Tesker()
{
    static TeskerApi api;
    static const bool loaded = [] {
        std::string missing;
        return api.Load(platform::JoinPath(platform::ProgramDir(), "libTesker.so"), missing);
    }();
    (void)loaded;
    return api;
}
