// Whole-file reads and atomic replacement.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

std::optional<std::string> ReadWholeFile(const std::string& path);

// At most `maxBytes` bytes of a regular file that is not a symbolic link.
std::optional<std::string> ReadFileNoFollow(const std::string& path, std::size_t maxBytes);
// Creates `path` empty when missing; true when it is then a regular file of this user (never reached through
// a link), now with mode 0600.
bool MakePrivateFile(const std::string& path);
// As ReadFileNoFollow, for a file of this user that its group and others cannot read or write (a secret).
std::optional<std::string> ReadPrivateFile(const std::string& path, std::size_t maxBytes);

// Writes `content` to a temporary file beside `path` and renames it over `path`, so readers see the
// old or the new file, never a half; never follows a link at the temporary name. New files get `mode`,
// a replaced file keeps its mode.
bool ReplaceFileAtomically(const std::string& path, std::string_view content, unsigned mode = 0644);

// As above, but the file always gets mode 0600 and a link at `path` is replaced, never followed.
bool ReplaceSecretFile(const std::string& path, std::string_view content);

// Appends bytes to a regular file, creating it with `mode`; one open, write and close; a link at `path` is
// never followed. `sizeAfter`, when given, receives the file's size after the write (bytes others append
// meanwhile not counted).
bool AppendToFile(const std::string& path, std::string_view bytes, unsigned mode = 0644,
    std::uint64_t* sizeAfter = nullptr);

enum class AppendResult { APPENDED, FAILED, NOT_WRITTEN };
// As AppendToFile, but only to an existing regular file that this user may write as UserCanWrite judges it
// (mode bits, no exemption for root); NOT_WRITTEN, with nothing written, otherwise.
AppendResult AppendToWritableFile(
    const std::string& path, std::string_view bytes, std::uint64_t* sizeAfter = nullptr);

bool RemoveFile(const std::string& path);

// True when `path` exists and this user may not write it: no write right, or no write bit at all (a
// read-only file, which stays read-only even for the superuser, as on Windows).
bool IsReadOnlyFile(const std::string& path);

} // namespace platform
