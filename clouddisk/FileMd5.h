// MD5 digest of a whole file.
#pragma once

#include <optional>
#include <string>

namespace clouddisk {

// 32 lower-case hexadecimal digits, or none when the file cannot be read.
std::optional<std::string> FileMd5(const std::string& path);

} // namespace clouddisk
