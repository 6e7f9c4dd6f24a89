// Loading libcurl on first use.
#include "CurlLibrary.h"

#include "platform/DynamicLibrary.h"

#include <optional>

namespace net {
namespace {

constexpr const char* kLibraryFile = "libcurl.so.4";

std::optional<CurlLibrary> Load()
{
    platform::DynamicLibrary library;
    if (!library.Load(kLibraryFile, platform::DynamicLibrary::AttachCheck::IGNORED))
        return std::nullopt;
    using GlobalInit = CURLcode (*)(long flags);
    const auto globalInit = library.SymbolAs<GlobalInit>("curl_global_init");
    CurlLibrary entries {
        library.SymbolAs<decltype(CurlLibrary::easyInit)>("curl_easy_init"),
        library.SymbolAs<decltype(CurlLibrary::easySetOption)>("curl_easy_setopt"),
        library.SymbolAs<decltype(CurlLibrary::easyPerform)>("curl_easy_perform"),
        library.SymbolAs<decltype(CurlLibrary::easyGetInfo)>("curl_easy_getinfo"),
        library.SymbolAs<decltype(CurlLibrary::easyCleanup)>("curl_easy_cleanup"),
        library.SymbolAs<decltype(CurlLibrary::easyReset)>("curl_easy_reset"),
        library.SymbolAs<decltype(CurlLibrary::slistAppend)>("curl_slist_append"),
        library.SymbolAs<decltype(CurlLibrary::slistFreeAll)>("curl_slist_free_all"),
        library.SymbolAs<decltype(CurlLibrary::urlNew)>("curl_url"),
        library.SymbolAs<decltype(CurlLibrary::urlCleanup)>("curl_url_cleanup"),
        library.SymbolAs<decltype(CurlLibrary::urlGet)>("curl_url_get"),
        library.SymbolAs<decltype(CurlLibrary::urlSet)>("curl_url_set"),
        library.SymbolAs<decltype(CurlLibrary::free)>("curl_free"),
    };
    const bool complete = globalInit && entries.easyInit && entries.easySetOption && entries.easyPerform
        && entries.easyGetInfo && entries.easyCleanup && entries.easyReset && entries.slistAppend
        && entries.slistFreeAll && entries.urlNew && entries.urlCleanup && entries.urlGet && entries.urlSet
        && entries.free;
    // The library stays loaded until the process ends.
    if (!complete || globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        return std::nullopt;
    return entries;
}

} // namespace

const CurlLibrary* Curl()
{
    static const std::optional<CurlLibrary> library = Load();
    return library ? &*library : nullptr;
}

} // namespace net
