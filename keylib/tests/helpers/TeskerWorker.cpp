// A second process for the tests: "load" loads libTesker.so from a path and says whether it loaded;
// "fpmx N" adds N invoice details of count 1 through the exports.
#include "keylib/tests/TeskerApi.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "load") == 0) {
        TeskerApi api;
        std::string missing;
        const bool loaded = api.Load(argv[2], missing);
        std::printf("%s\n", loaded ? "loaded" : "refused");
        return loaded ? 0 : 1;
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
