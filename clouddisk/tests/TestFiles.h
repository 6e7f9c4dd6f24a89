// Helpers for transfer tests and benchmarks: reproducible file contents and waiting for a condition.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

namespace clouddisk::testfiles {

// `size` bytes of a xorshift sequence that depends on `seed`.
inline std::string Pattern(std::size_t size, int seed)
{
    std::string content(size, '\0');
    std::uint32_t x = 2463534242u + static_cast<std::uint32_t>(seed);
    for (char& c : content) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x);
    }
    return content;
}

// Polls `condition` every 5 ms; false when it did not hold within `limit`.
template <class Condition>
bool WaitFor(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(60))
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace clouddisk::testfiles
