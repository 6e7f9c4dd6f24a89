// The token API loaded from libZfPrvApi.so beside the program, as its callers load it.
#pragma once

#include "contracts/ZfPrvApi.h"

#include <string>

struct ZfPrvApiTable {
#define ZF_API_MEMBER(name) decltype(&::name) name = nullptr;
    ZF_API_ENTRIES(ZF_API_MEMBER)
#undef ZF_API_MEMBER
};

// Loads the library once per process; answers null with `error` set when it or an entry is missing.
const ZfPrvApiTable* LoadZfPrvApi(std::string& error);
