// Binding the token API by name.
#include "TokenApi.h"

#include "platform/EntryPoints.h"

namespace tesker {

bool BindTokenApi(const platform::DynamicLibrary& library, TokenApi& api, std::string& missing)
{
// Each entry of the X-macro becomes an EntryPoint that pairs the symbol name with the TokenApi
// member it fills; any names left unbound are reported through missing.
#define TOKEN_API_ENTRY(name) platform::EntryPoint(#name, api.name),
    const platform::EntryPoint table[] = { ZF_API_ENTRIES(TOKEN_API_ENTRY) };
#undef TOKEN_API_ENTRY
    return platform::BindEntryPoints(library, table, missing);
}

const TokenApi& Token()
{
    return MutableToken();
}

// Created on first use and shared by Token().
TokenApi& MutableToken()
{
    static TokenApi api;
    return api;
}

} // namespace tesker
