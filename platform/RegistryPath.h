// Key paths and names of the registry: splitting, limits, comparison without letter case.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform::reg {

using KeyPath = std::vector<std::string>;

inline constexpr std::size_t kMaxKeyNameChars = 255;
inline constexpr std::size_t kMaxValueNameChars = 16383;

// Length in UTF-16 units, as the limits count it.
std::size_t Utf16Length(std::string_view utf8);

// Splits "A\B\C" into its names; empty names (doubled, leading or trailing backslashes) are dropped.
// False when a name is longer than 255 characters or holds a control character.
bool ParseKeyPath(std::string_view text, KeyPath& out);
bool IsValidValueName(std::string_view name);
std::string JoinKeyPath(const KeyPath& path);

// True when `prefix` names `path` or one of its ancestors.
bool IsPrefixOf(const KeyPath& prefix, const KeyPath& path);
KeyPath Concat(const KeyPath& a, const KeyPath& b);

// Orders names as the registry enumerates them: without letter case.
bool LessNoCase(std::string_view a, std::string_view b);

} // namespace platform::reg
