// libcurl's entry points, loaded at the first transfer, so that a program starts without the library and
// the many it depends on.
#pragma once

#include <curl/curl.h>

namespace net {

struct CurlLibrary {
    CURL* (*easyInit)();
    CURLcode (*easySetOption)(CURL* handle, CURLoption option, ...);
    CURLcode (*easyPerform)(CURL* handle);
    CURLcode (*easyGetInfo)(CURL* handle, CURLINFO info, ...);
    void (*easyCleanup)(CURL* handle);
    void (*easyReset)(CURL* handle);
    curl_slist* (*slistAppend)(curl_slist* list, const char* text);
    void (*slistFreeAll)(curl_slist* list);
    CURLU* (*urlNew)();
    void (*urlCleanup)(CURLU* handle);
    CURLUcode (*urlGet)(const CURLU* handle, CURLUPart part, char** value, unsigned int flags);
    CURLUcode (*urlSet)(CURLU* handle, CURLUPart part, const char* value, unsigned int flags);
    void (*free)(void* pointer);
};

// The library, loaded and started by the first call from any thread (other callers wait for it); null when it
// cannot be loaded or started.
const CurlLibrary* Curl();

} // namespace net
