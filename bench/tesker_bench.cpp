// Calls per second of USBKey_ReadNSRXX through Tesker (lock and log included) next to the same read made
// directly on the token API, in one run.
#include "keylib/tests/TeskerApi.h"
#include "platform/Environment.h"
#include "sim/usbkey/KeyMaker.h"
#include "sim/usbkey/SlotOperations.h"
#include "sim/usbkey/tests/ZfPrvApiTable.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

namespace {

double CallsPerSecond(const char* name, const std::function<bool()>& call)
{
    using Clock = std::chrono::steady_clock;
    for (int i = 0; i < 200; ++i)
        call();
    long calls = 0;
    const auto start = Clock::now();
    auto elapsed = Clock::duration::zero();
    while (elapsed < std::chrono::seconds(2)) {
        for (int i = 0; i < 100; ++i)
            if (!call()) {
                std::fprintf(stderr, "%s failed\n", name);
                return 0;
            }
        calls += 100;
        elapsed = Clock::now() - start;
    }
    const double rate = calls / std::chrono::duration<double>(elapsed).count();
    std::printf("%-46s %10.0f calls/s  %8.1f us/call\n", name, rate, 1e6 / rate);
    return rate;
}

} // namespace

int main()
{
    namespace fs = std::filesystem;
    const fs::path folder
        = fs::temp_directory_path() / ("tesker-bench-" + std::to_string(std::random_device {}()));
    fs::create_directories(folder / "slot");
    fs::create_directories(folder / "sysroot/var/log/zflog");
    platform::SetEnvironmentValue("VELMORA_USBKEY_SLOT", (folder / "slot").string());
    platform::SetEnvironmentValue("VELMORA_SYSROOT", (folder / "sysroot").string());
    const std::string image = (folder / "bench.zfk").string();
    if (const std::string error = usbkey::CreateKeyImage(image, {});
        !error.empty() || !usbkey::InsertKey(image, true).empty()) {
        std::fprintf(stderr, "cannot make the key: %s\n", error.c_str());
        return 1;
    }
    std::string error;
    const ZfPrvApiTable* raw = LoadZfPrvApi(error);
    TeskerApi& tesker = Tesker();
    if (raw == nullptr || !tesker.library.IsLoaded()) {
        std::fprintf(stderr, "cannot load the libraries: %s\n", error.c_str());
        return 1;
    }
    USBKEY_HANDLE handle = nullptr;
    ZF_HANDLE rawHandle = nullptr;
    tesker.USBKey_Connect(0, 0, &handle);
    raw->Usb_Connect(0, 0, &rawHandle);
    const std::string document = R"({"NSRSBH":"913100007777777777","NSRMC":"Norvale"})";
    tesker.USBKey_WriteNSRXX(handle, document.c_str(), static_cast<uint32_t>(document.size()));

    unsigned char buffer[1500];
    const double direct = CallsPerSecond("Usb_ReadFile NSRXX (token API)", [&] {
        uint32_t length = 0;
        return raw->Usb_ReadFile(rawHandle, "NSRXX", 5, sizeof buffer, buffer, &length) == 0;
    });
    const double logged = CallsPerSecond("USBKey_ReadNSRXX (Tesker, log on)", [&] {
        char value[1500] = {};
        return tesker.USBKey_ReadNSRXX(handle, "NSRSBH", value) == 0;
    });
    fs::remove_all(folder / "sysroot/var/log/zflog");
    const double quiet = CallsPerSecond("USBKey_ReadNSRXX (Tesker, no log folder)", [&] {
        char value[1500] = {};
        return tesker.USBKey_ReadNSRXX(handle, "NSRSBH", value) == 0;
    });
    if (direct > 0)
        std::printf("Tesker / token API: %.2f with the log, %.2f without\n", logged / direct, quiet / direct);
    tesker.USBKey_Disconnect(&handle);
    raw->Usb_Disconnect(&rawHandle);
    usbkey::RemoveKey("");
    fs::remove_all(folder);
    return 0;
}
