// ZipArchive: a ZIP archive built in memory with minizip.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace caservice {

// Entries are (name, content), deflated, in the given order; nothing when minizip fails.
std::optional<std::string> BuildZip(const std::vector<std::pair<std::string, std::string>>& entries);

} // namespace caservice
