// The token vendor API entry points Tesker calls, bound by name from the loaded library.
#pragma once

#include "contracts/ZfPrvApi.h"

#include <string>

namespace platform {
class DynamicLibrary;
}

namespace tesker {

struct TokenApi {
#define TOKEN_API_MEMBER(name) decltype(&::name) name = nullptr;
    ZF_API_ENTRIES(TOKEN_API_MEMBER)
#undef TOKEN_API_MEMBER
};

// Resolves every entry point, or none: on the first missing name, returns false with that name.
bool BindTokenApi(const platform::DynamicLibrary& library, TokenApi& api, std::string& missing);

// The binding made when the library was loaded.
const TokenApi& Token();
TokenApi& MutableToken();

} // namespace tesker
