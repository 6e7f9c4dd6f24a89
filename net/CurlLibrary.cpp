// Loading libcurl on first use.
#include "CurlLibrary.h"

#include "platform/DynamicLibrary.h"
#include "platform/EntryPoints.h"

#include <optional>
#include <string>

namespace net {
namespace {

constexpr const char* kLibraryFile = "libcurl.so.4";

std::optional<CurlLibrary> Load()
{
    platform::DynamicLibrary library;
    if (!library.Load(kLibraryFile, platform::DynamicLibrary::AttachCheck::IGNORED))
        return std::nullopt;
    // curl_global_init is needed only once here, so it is bound into a local and not kept in
    // CurlLibrary.
    CURLcode (*globalInit)(long flags) = nullptr;
    CurlLibrary entries {};
    const platform::EntryPoint table[] = {
        { "curl_global_init", globalInit },
        { "curl_easy_init", entries.easyInit },
        { "curl_easy_setopt", entries.easySetOption },
        { "curl_easy_perform", entries.easyPerform },
        { "curl_easy_getinfo", entries.easyGetInfo },
        { "curl_easy_cleanup", entries.easyCleanup },
        { "curl_easy_reset", entries.easyReset },
        { "curl_slist_append", entries.slistAppend },
        { "curl_slist_free_all", entries.slistFreeAll },
        { "curl_url", entries.urlNew },
        { "curl_url_cleanup", entries.urlCleanup },
        { "curl_url_get", entries.urlGet },
        { "curl_url_set", entries.urlSet },
        { "curl_free", entries.free },
    };
    std::string missing;
    // The library stays loaded until the process ends.
    if (!platform::BindEntryPoints(library, table, missing) || globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        return std::nullopt;
    return entries;
}

} // namespace

const CurlLibrary* Curl()
{
    // The function-local static runs Load once; a nullopt result lasts for the life of the
    // process, so later calls never retry.
    static const std::optional<CurlLibrary> library = Load();
    return library ? &*library : nullptr;
}

} // namespace net
