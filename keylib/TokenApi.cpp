// Binding the token API by name.
#include "TokenApi.h"

#include "platform/DynamicLibrary.h"

namespace tesker {

bool BindTokenApi(const platform::DynamicLibrary& library, TokenApi& api, std::string& missing)
{
#define TOKEN_API_BIND(name)                                                                                 \
    api.name = library.SymbolAs<decltype(api.name)>(#name);                                                  \
    if (api.name == nullptr) {                                                                               \
        missing = #name;                                                                                     \
        return false;                                                                                        \
    }
    ZF_API_ENTRIES(TOKEN_API_BIND)
#undef TOKEN_API_BIND
    return true;
}

const TokenApi& Token()
{
    return MutableToken();
}

TokenApi& MutableToken()
{
    static TokenApi api;
    return api;
}

} // namespace tesker
