// The name a queued file gets on the disk: its own name, or "base (n).ext" when that is taken.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace clouddisk {

// `taken` answers whether a candidate already exists on the disk. A name without "." gets candidates
// "name (n)". Gives up (none) after `maxTries` taken candidates.
std::optional<std::string> ResolveDiskName(
    std::string_view localPath, const std::function<bool(const std::string&)>& taken, int maxTries = 10000);

} // namespace clouddisk
