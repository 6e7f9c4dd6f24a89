// libTesker.so loaded as a caller loads it, its exports bound through a table.
#pragma once

#include "contracts/Tesker.h"

#include "platform/DynamicLibrary.h"

#include <string>

struct TeskerApi {
#define TESKER_API_MEMBER(name, parameters, arguments) decltype(&::name) name = nullptr;
    TESKER_EXPORTS(TESKER_API_MEMBER)
#undef TESKER_API_MEMBER

    // Loads the library at `path` and binds all 72 exports, or none: false with the first missing name.
    bool Load(const std::string& path, std::string& missing);
    // Binds the exports of a library loaded by the caller.
    bool Bind(const platform::DynamicLibrary& loaded, std::string& missing);

    platform::DynamicLibrary library;
};

// The process-wide binding of build/bin/libTesker.so.
TeskerApi& Tesker();
