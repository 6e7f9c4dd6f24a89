// A second process for the tests: "load" loads libTesker.so from a path and says whether it loaded;
// "plain" loads it as an outside program does, even when its attach failed, and calls every export;
// "fpmx N" adds N invoice details of count 1 through the exports.
#include "keylib/tests/TeskerApi.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

namespace {

// Zeroed room for every output an export may write.
alignas(16) unsigned char g_buffer[1 << 16];

template <typename Parameter> Parameter FakeArgument()
{
    if constexpr (std::is_pointer_v<Parameter>)
        return reinterpret_cast<Parameter>(g_buffer);
    else
        return Parameter {};
}

template <typename... Parameters> int32_t CallWithFakeArguments(int32_t (*function)(Parameters...))
{
    return function(FakeArgument<Parameters>()...);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "load") == 0) {
        TeskerApi api;
        std::string missing;
        const bool loaded = api.Load(argv[2], missing);
        std::printf("%s\n", loaded ? "loaded" : "refused");
        return loaded ? 0 : 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "plain") == 0) {
        platform::DynamicLibrary library;
        if (!library.Load(argv[2], platform::DynamicLibrary::AttachCheck::IGNORED))
            return 1;
        TeskerApi api;
        std::string missing;
        if (!api.Bind(library, missing))
            return 1;
            // Every export with a handle and buffers that look real: "<name> <result>" per line, as it goes.
#define TESKER_WORKER_CALL(name, parameters, arguments)                                                      \
    std::printf("%s %d\n", #name, static_cast<int>(CallWithFakeArguments(api.name)));                        \
    std::fflush(stdout);
        TESKER_EXPORTS(TESKER_WORKER_CALL)
#undef TESKER_WORKER_CALL
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "fpmx") == 0) {
        TeskerApi& api = Tesker();
        USBKEY_HANDLE handle = nullptr;
        if (!api.library.IsLoaded() || api.USBKey_Connect(0, 0, &handle) != 0)
            return 2;
        const int count = std::atoi(argv[2]);
        for (int i = 0; i < count; ++i) {
            const std::string item = R"({"count":"1","fpmx":[{"i":)" + std::to_string(i) + "}]}";
            if (api.USBKey_WriteFPMX(handle, item.c_str(), static_cast<uint32_t>(item.size())) != 0)
                return 3;
        }
        api.USBKey_Disconnect(&handle);
        return 0;
    }
    std::fprintf(stderr, "usage: tesker_worker load PATH | fpmx N\n");
    return 64;
}
