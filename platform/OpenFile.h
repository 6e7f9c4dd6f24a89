// A file held open by its descriptor: created privately, written, read back and started as one file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Moves but never copies; the descriptor closes with the object. Reads and starts go through the
// descriptor, so they see the file it was opened on even when its name is replaced.
class OpenFile {
public:
    OpenFile() = default;
    ~OpenFile();
    OpenFile(OpenFile&& other) noexcept;
    OpenFile& operator=(OpenFile&& other) noexcept;
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    // Creates `path`, which must not exist yet (never through a link), for reading and writing.
    static std::optional<OpenFile> CreateNew(const std::string& path, unsigned mode);
    // Opens `path` for writing, creating or emptying it (as a plain "write" open does).
    static std::optional<OpenFile> CreateOrTruncate(const std::string& path, unsigned mode = 0666);

    bool IsOpen() const { return m_fd >= 0; }
    // Appends at the current write position.
    bool Write(std::string_view bytes);
    // Empties the file and writes from its start again.
    bool Truncate();
    // Ends writing: the descriptor is reopened read-only on the same file, without looking its name up
    // again (a program cannot start from a file that is open for writing).
    bool FinishWriting();
    // The whole file from its first byte, at most `maxBytes` of it; nullopt when it cannot be read.
    std::optional<std::string> ReadAll(std::size_t maxBytes) const;
    // The name under which a started program finds this file when it was passed to it ("/dev/fd/N").
    std::string PassedPath() const;

private:
    friend class ChildProcess;
    explicit OpenFile(int fd)
        : m_fd(fd)
    {
    }

    int m_fd = -1;
};

} // namespace platform
