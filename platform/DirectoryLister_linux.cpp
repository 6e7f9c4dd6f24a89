// Folder listings on openat and getdents64, with fstatat only for entries of unknown type.
#include "DirectoryLister.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {
namespace {

// Bytes of records one getdents64 call may fill; each lister owns one such buffer.
constexpr std::size_t kBufferSize = 32768;

// Set by TreatTypesAsUnknown and read relaxed for each entry, as it only switches the type lookup.
std::atomic<bool> g_typesUnknown { false };
// O_DIRECTORY makes the open fail on anything but a folder; O_CLOEXEC keeps the descriptor out of
// started programs.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK;

// Sockets, pipes and devices all map to OTHER.
DirectoryLister::Type TypeOfMode(mode_t mode)
{
    switch (mode & S_IFMT) {
    case S_IFREG:
        return DirectoryLister::Type::FILE;
    case S_IFDIR:
        return DirectoryLister::Type::DIRECTORY;
    case S_IFLNK:
        return DirectoryLister::Type::LINK;
    default:
        return DirectoryLister::Type::OTHER;
    }
}

std::optional<DirectoryLister::Type> TypeOfListing(unsigned char type)
{
    if (type == DT_UNKNOWN)
        return std::nullopt;
    // DTTOIF turns the listing's type into mode bits, so listing and fstatat both go through
    // TypeOfMode.
    return TypeOfMode(DTTOIF(type));
}

} // namespace

DirectoryLister::DirectoryLister(int fd, std::uint64_t device)
    : m_fd(fd)
    , m_device(device)
    , m_buffer(new char[kBufferSize])
{
}

// The source is left with descriptor -1, so its destructor closes nothing and its Next answers
// nullopt.
DirectoryLister::DirectoryLister(DirectoryLister&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
    , m_device(other.m_device)
    , m_buffer(std::move(other.m_buffer))
    , m_filled(other.m_filled)
    , m_offset(other.m_offset)
    , m_ended(other.m_ended)
{
}

DirectoryLister::~DirectoryLister()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

// Takes ownership of `fd`: closed here on failure, else owned by the lister; fstat supplies the
// device for Device().
std::optional<DirectoryLister> DirectoryLister::FromDescriptor(int fd)
{
    if (fd < 0)
        return std::nullopt;
    struct stat st { };
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return std::nullopt;
    }
    return DirectoryLister(fd, static_cast<std::uint64_t>(st.st_dev));
}

std::optional<DirectoryLister> DirectoryLister::Open(const std::string& path)
{
    return FromDescriptor(::open(path.c_str(), kFolderFlags));
}

std::optional<DirectoryLister> DirectoryLister::OpenChild(std::string_view name) const
{
    char text[NAME_MAX + 1];
    // Only one path component of at most NAME_MAX bytes passes; it is copied into a null-ended
    // buffer because a string_view need not end in one.
    if (m_fd < 0 || name.empty() || name.size() > NAME_MAX || name.find('/') != std::string_view::npos)
        return std::nullopt;
    std::memcpy(text, name.data(), name.size());
    text[name.size()] = '\0';
    // O_NOFOLLOW makes the open fail when the name is a link.
    return FromDescriptor(::openat(m_fd, text, kFolderFlags | O_NOFOLLOW));
}

void DirectoryLister::TreatTypesAsUnknown(bool unknown)
{
    g_typesUnknown = unknown;
}

std::optional<DirectoryLister::Entry> DirectoryLister::Next()
{
    for (;;) {
        // The buffer is refilled only once every record in it has been handed out.
        if (m_offset >= m_filled) {
            if (m_ended || m_fd < 0)
                return std::nullopt;
            const ssize_t filled = ::getdents64(m_fd, m_buffer.get(), kBufferSize);
            if (filled < 0 && errno == EINTR)
                continue;
            // Zero means the end of the folder; an error ends it too, and m_ended keeps later
            // calls from reading again.
            if (filled <= 0) {
                m_ended = true;
                return std::nullopt;
            }
            m_filled = static_cast<std::size_t>(filled);
            m_offset = 0;
        }
        const auto* record = reinterpret_cast<const dirent64*>(m_buffer.get() + m_offset);
        // The offset moves past the record before it is filtered, so skipped entries are still
        // stepped over.
        m_offset += record->d_reclen;
        // The name points into m_buffer, which the next refill overwrites.
        const std::string_view name(record->d_name);
        if (name == "." || name == "..")
            continue;
        std::optional<Type> type
            = g_typesUnknown.load(std::memory_order_relaxed) ? std::nullopt : TypeOfListing(record->d_type);
        if (!type) {
            struct stat st { };
            // AT_SYMLINK_NOFOLLOW reports a link as LINK, not as its target's type.
            if (::fstatat(m_fd, record->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue; // gone meanwhile
            type = TypeOfMode(st.st_mode);
        }
        return Entry { name, *type };
    }
}

} // namespace platform
