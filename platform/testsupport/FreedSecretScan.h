// Test support: finds copies of a secret that are given back to the heap without being wiped.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

namespace platform::testsupport {

// While one lives, every block given back through operator delete is searched for `secret` first: a block
// that still holds it was a copy nobody wiped. Blocks start zeroed, so only what C++ code wrote into them is
// seen (copies that C libraries make with malloc are not). Only a test program linked with
// velmora_freed_secret_scan, which replaces the program's operator new and delete, can use it; one at a time.
class FreedSecretScan {
public:
    explicit FreedSecretScan(std::string_view secret);
    ~FreedSecretScan();
    FreedSecretScan(const FreedSecretScan&) = delete;
    FreedSecretScan& operator=(const FreedSecretScan&) = delete;

    // Blocks given back so far that still held the secret.
    int Hits() const { return m_hits; }
    // Called for each block given back.
    void Inspect(const void* block, std::size_t size);

private:
    std::string m_secret;
    std::atomic<int> m_hits { 0 };
};

} // namespace platform::testsupport
