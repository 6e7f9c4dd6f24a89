// The text form of a registry tree, used by the stored hives and by exports.
//   [Key\Path]                   a key (listed even when it has no values)
//   @="text"                     its default value
//   "Name"=dword:0000002a        a named 32-bit value; texts escape \\ \" \n \r \t and \xHH
#pragma once

#include "RegistryNode.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform::reg {

inline constexpr std::string_view kRegistryTextHeader = "VELMORA REGISTRY 1";

// Writes the header, then `node` and all its subkeys; key lines carry `prefix` before the key's path.
std::string WriteRegistryText(const RegistryNode& node, const std::string& prefix);

// Reads a stored hive; the numbers (from 1) of unreadable lines go to `badLines` and the rest is kept.
RegistryNode ReadRegistryText(std::string_view text, std::vector<std::size_t>& badLines);

} // namespace platform::reg
