// Key files, raw commands and the login counter through the token API.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tesker {

using KeyHandle = void*;

inline constexpr std::uint32_t kStatusOk = 0x9000;

// Reads at most `capacity` bytes of a key file; `data` holds the bytes read.
std::int32_t ReadKeyFile(KeyHandle key, std::string_view name, std::uint32_t capacity, std::string& data);
// Replaces a key file's content.
std::int32_t WriteKeyFile(KeyHandle key, std::string_view name, std::string_view data);

// Sends a raw command and answers its status word; `response` receives at most `capacity` bytes.
std::uint32_t RawCommand(KeyHandle key, const std::vector<std::uint8_t>& command,
    std::vector<std::uint8_t>* response = nullptr, std::uint32_t capacity = 0);

// The 8-byte login counter: remaining logins, auto-lock switch, maximum, failure counter, four zeros.
using LoginCounter = std::array<std::uint8_t, 8>;
std::uint32_t ReadLoginCounter(KeyHandle key, LoginCounter& counter);
std::uint32_t WriteLoginCounter(KeyHandle key, const LoginCounter& counter);

// The text of a document read from a key file: the bytes up to the first NUL, as a zero-filled buffer holds
// it.
std::string DocumentText(const std::string& data);

} // namespace tesker
