// Calls per second of USBKey_ReadNSRXX through Tesker (lock and log included) next to the same read made
// directly on the token API, in alternating rounds of one run (median round of each).
#include "bench/BenchStats.h"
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
#include <vector>

namespace {

// Five rounds is an odd count, so each median is one round's rate.
constexpr int kRounds = 5;

// Calls per second of one round of about 400 ms.
double RoundRate(const std::function<bool()>& call)
{
    using Clock = std::chrono::steady_clock;
    // The clock is read only after every batch of 100 calls. A round therefore ends at the first
    // batch boundary past 400 ms.
    long calls = 0;
    const auto start = Clock::now();
    auto elapsed = Clock::duration::zero();
    while (elapsed < std::chrono::milliseconds(400)) {
        // A single failed call makes the whole round 0, which Print reports as a failure.
        for (int i = 0; i < 100; ++i)
            if (!call())
                return 0;
        calls += 100;
        elapsed = Clock::now() - start;
    }
    // For example, 200 000 calls in 0.41 s gives about 487 805 calls/s.
    return calls / std::chrono::duration<double>(elapsed).count();
}

void Print(const char* name, double rate)
{
    // For example, 500 000 calls/s prints 2.0 us per call.
    if (rate > 0)
        std::printf("%-46s %10.0f calls/s  %8.1f us/call\n", name, rate, 1e6 / rate);
    else
        std::fprintf(stderr, "%s failed\n", name);
}

// Rounds of each call in turn, so that a busy machine slows both alike; the median round of each.
std::vector<double> Interleaved(const std::vector<std::function<bool()>>& calls)
{
    std::vector<std::vector<double>> rates(calls.size());
    // These 200 warm-up calls per function are not timed and their results are ignored.
    for (const auto& call : calls)
        for (int i = 0; i < 200; ++i)
            call();
    // Within each round, every call takes its turn, so both measurements span the same stretch of
    // time.
    for (int round = 0; round < kRounds; ++round)
        for (std::size_t i = 0; i < calls.size(); ++i)
            rates[i].push_back(RoundRate(calls[i]));
    std::vector<double> medians;
    for (const auto& r : rates)
        medians.push_back(bench::Median(r));
    return medians;
}

} // namespace

int main()
{
    namespace fs = std::filesystem;
    // The random number in the folder name keeps separate runs from sharing a folder.
    const fs::path folder
        = fs::temp_directory_path() / ("tesker-bench-" + std::to_string(std::random_device {}()));
    fs::create_directories(folder / "slot");
    // The log folder exists for the first measurement and is removed before the second.
    fs::create_directories(folder / "sysroot/var/log/zflog");
    // Both variables are set before the key image is made and the libraries are loaded.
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
    // The document is written first, so that both reads have NSRXX data to return.
    tesker.USBKey_WriteNSRXX(handle, document.c_str(), static_cast<uint32_t>(document.size()));

    // All direct reads share this buffer. Each Tesker read uses its own zeroed 1500-byte array.
    unsigned char buffer[1500];
    const auto direct = [&] {
        uint32_t length = 0;
        // This reads the file named "NSRXX", whose name is 5 characters long. A return value of 0
        // counts as success.
        return raw->Usb_ReadFile(rawHandle, "NSRXX", 5, sizeof buffer, buffer, &length) == 0;
    };
    const auto throughTesker = [&] {
        char value[1500] = {};
        // This reads only the NSRSBH member of the stored document.
        return tesker.USBKey_ReadNSRXX(handle, "NSRSBH", value) == 0;
    };
    const std::vector<double> withLog = Interleaved({ direct, throughTesker });
    // Without the log folder, the second measurement shows Tesker's cost when its log has nowhere
    // to go.
    fs::remove_all(folder / "sysroot/var/log/zflog");
    // The direct read is measured again here, so that each Tesker rate is compared with a direct
    // rate from the same run.
    const std::vector<double> withoutLog = Interleaved({ direct, throughTesker });
    Print("Usb_ReadFile NSRXX (token API)", withLog[0]);
    Print("USBKey_ReadNSRXX (Tesker, log on)", withLog[1]);
    Print("Usb_ReadFile NSRXX (token API, second run)", withoutLog[0]);
    Print("USBKey_ReadNSRXX (Tesker, no log folder)", withoutLog[1]);
    // The ratio on the final line comes from the run with the log. It is 0 if the direct read
    // failed.
    const double ratio = withLog[0] > 0 ? withLog[1] / withLog[0] : 0;
    if (withLog[0] > 0 && withoutLog[0] > 0)
        std::printf(
            "Tesker / token API: %.2f with the log, %.2f without\n", ratio, withoutLog[1] / withoutLog[0]);
    tesker.USBKey_Disconnect(&handle);
    raw->Usb_Disconnect(&rawHandle);
    usbkey::RemoveKey("");
    // This removes the temporary folder with the key image, the slot and the sysroot.
    fs::remove_all(folder);
    std::printf("ratio tesker_log %.2f\n", ratio);
    return 0;
}
