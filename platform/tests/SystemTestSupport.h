// Shared pieces of the system tests: the helper program, report files, scripts and environment changes.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace systemtest {

// The helper program built beside the tests.
std::string HelperPath();
// A name unique to this test run, for objects shared by the whole machine.
std::string UniqueName(const std::string& stem);

// Waits until the report file holds at least `count` lines and returns them (fewer on time-out).
std::vector<std::string> WaitForLines(
    const std::string& file, std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Writes an executable shell script.
void WriteScript(const std::string& path, const std::string& body);

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

} // namespace systemtest
