// A file held under an exclusive lock for as long as its holder lives: the lock ends with the process,
// however it ends, so that a file nobody holds marks an abandoned name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

class LockedFile {
public:
    LockedFile() = default;
    ~LockedFile();
    LockedFile(LockedFile&& other) noexcept;
    LockedFile& operator=(LockedFile&& other) noexcept;
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;

    // Creates `path` holding `content`; it is locked before it appears under its name, so nobody sees it
    // unheld. Fails when the name exists.
    static std::optional<LockedFile> Create(const std::string& path, std::string_view content, unsigned mode);
    // Opens (creating when `create`) and locks `path` without waiting; nullopt when another holder has it.
    static std::optional<LockedFile> TryLock(const std::string& path, bool create, unsigned mode = 0600);
    // Waits until the lock is free (for short critical sections).
    static std::optional<LockedFile> Lock(const std::string& path, unsigned mode);

    std::string Read() const;
    bool Rewrite(std::string_view content);
    // Deletes the file while still holding it, then lets go.
    void Remove();
    bool IsHeld() const { return m_fd >= 0; }
    const std::string& Path() const { return m_path; }

private:
    LockedFile(int fd, std::string path);
    void Close();

    int m_fd = -1;
    std::string m_path;
};

// True when `path` exists and some live process holds its lock.
bool IsFileHeld(const std::string& path);

} // namespace platform
