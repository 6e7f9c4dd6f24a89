// The registration files of one window: <id>.win (class, title, owner), <id>.sock and <id>.alive.
#pragma once

#include "WindowRegistry.h"

#include <cstdint>
#include <optional>
#include <string>

namespace platform::window_entry {

std::string EntryPath(const std::string& id); // published last, removed first
std::string SocketPath(const std::string& id); // datagram socket of the listener
std::string AlivePath(const std::string& id); // held for the owner's lifetime

struct Entry {
    WindowInfo info;
    std::uint64_t created = 0; // registration order, for "newest first"
};

std::string Format(const Entry& entry);
std::optional<Entry> Parse(const std::string& id, const std::string& text);

} // namespace platform::window_entry
