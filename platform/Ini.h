// INI files with the semantics of the Windows private-profile calls.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Reads [section] key from `file` into a buffer of `capacity` bytes (terminator included), as the
// Windows call does: names compared without letter case, the value trimmed and unquoted, `def` when
// the file, section or key is missing, the text cut to capacity - 1 bytes at a character boundary.
std::string ReadIniString(const std::string& file, std::string_view section, std::string_view key,
    std::string_view def, std::size_t capacity);

// The value of a key, or std::nullopt when the file, section or key is missing.
std::optional<std::string> ReadIniValue(
    const std::string& file, std::string_view section, std::string_view key);

// The leading decimal number of the value, or `def` when the key is missing.
int ReadIniInt(const std::string& file, std::string_view section, std::string_view key, int def);

// Writes key=value, creating the file, section and key as needed; std::nullopt deletes the key.
// The file is replaced atomically; a missing or unwritable folder, or a file this user may not write, makes
// it return false and changes nothing.
// A key that is empty, has outer blanks, '=' or a line break, or a value with a line break, is refused.
bool WriteIniString(const std::string& file, std::string_view section, std::string_view key,
    std::optional<std::string_view> value);

// Several writes to one section in one replacement of the file; refused pairs are skipped.
bool WriteIniStrings(const std::string& file, std::string_view section,
    const std::vector<std::pair<std::string, std::string>>& keyValues);

bool DeleteIniSection(const std::string& file, std::string_view section);

std::vector<std::string> ReadIniSectionNames(const std::string& file);
std::vector<std::string> ReadIniKeys(const std::string& file, std::string_view section);

} // namespace platform
