// A name from outside made into one plain file name.
#pragma once

#include <string>
#include <string_view>

namespace clouddisk {

// Separators and control characters become "_"; empty, "." and ".." become "_".
std::string SafeFileName(std::string_view name);

} // namespace clouddisk
