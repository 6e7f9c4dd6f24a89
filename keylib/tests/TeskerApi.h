// libTesker.so loaded as a caller loads it, its exports bound through a table.
#pragma once

#include "keylib/Tesker.h"

#include "platform/DynamicLibrary.h"

#include <string>

struct TeskerApi {
#define TESKER_EXPORT(name) decltype(&::name) name = nullptr;
#include "TeskerExportList.h"
#undef TESKER_EXPORT

    // Loads the library at `path` and binds all 72 exports; false with the first missing name.
    bool Load(const std::string& path, std::string& missing);

    platform::DynamicLibrary library;
};

// The process-wide binding of build/bin/libTesker.so.
TeskerApi& Tesker();
