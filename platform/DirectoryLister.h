// Lists the entries of a folder by descriptor: each entry's name and type, without a path per entry.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Entries come in the order the file system keeps them, "." and ".." left out. A type is read from the
// listing itself, and looked up (never through a link) only where the file system leaves it unknown.
class DirectoryLister {
public:
    enum class Type { FILE, DIRECTORY, LINK, OTHER };
    struct Entry {
        std::string_view name; // valid until the next call of Next
        Type type;
    };

    DirectoryLister(DirectoryLister&& other) noexcept;
    DirectoryLister(const DirectoryLister&) = delete;
    DirectoryLister& operator=(const DirectoryLister&) = delete;
    ~DirectoryLister();

    // The folder `path` (a link there is followed); nullopt when it cannot be opened as a folder.
    static std::optional<DirectoryLister> Open(const std::string& path);
    // The subfolder `name` of this folder, opened through this one's descriptor and never through a link.
    std::optional<DirectoryLister> OpenChild(std::string_view name) const;

    // The next entry; nullopt at the end, or when the folder cannot be read further.
    std::optional<Entry> Next();
    // The file system (device) that holds this folder; a subfolder on another one is a mount point.
    std::uint64_t Device() const { return m_device; }

    // Test hook: every listing leaves the types unknown, as some file systems do.
    static void TreatTypesAsUnknown(bool unknown);

private:
    DirectoryLister(int fd, std::uint64_t device);
    static std::optional<DirectoryLister> FromDescriptor(int fd);

    int m_fd = -1;
    std::uint64_t m_device = 0;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_filled = 0;
    std::size_t m_offset = 0;
    bool m_ended = false;
};

} // namespace platform
