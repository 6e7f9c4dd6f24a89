// Open files on POSIX descriptors.
#include "OpenFile.h"

#include "Descriptors_linux.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace platform {

OpenFile::~OpenFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

OpenFile::OpenFile(OpenFile&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
{
}

// Any descriptor already held is closed before the other's is taken, and the source is left at -1
// so its destructor closes nothing.
OpenFile& OpenFile::operator=(OpenFile&& other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

std::optional<OpenFile> OpenFile::CreateNew(const std::string& path, unsigned mode)
{
    // O_EXCL with O_CREAT fails when the name exists and O_NOFOLLOW refuses a final link, so the
    // descriptor always refers to a file this call made.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0)
        return std::nullopt;
    return OpenFile(fd);
}

std::optional<OpenFile> OpenFile::CreateOrTruncate(const std::string& path, unsigned mode)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0)
        return std::nullopt;
    return OpenFile(fd);
}

bool OpenFile::Write(std::string_view bytes)
{
    return WriteAll(m_fd, bytes);
}

bool OpenFile::Truncate()
{
    // ftruncate leaves the offset where it was, so without the seek the next Write would leave a
    // run of zero bytes before the new content.
    return ::ftruncate(m_fd, 0) == 0 && ::lseek(m_fd, 0, SEEK_SET) == 0;
}

bool OpenFile::FinishWriting()
{
    // /proc/self/fd/N reopens the file behind the descriptor, not whatever now holds its name; the
    // write descriptor closes only after the read one opened, so a failure leaves the object as it
    // was.
    const std::string self = "/proc/self/fd/" + std::to_string(m_fd);
    const int reading = ::open(self.c_str(), O_RDONLY | O_CLOEXEC);
    if (reading < 0)
        return false;
    ::close(m_fd);
    m_fd = reading;
    return true;
}

std::optional<std::string> OpenFile::ReadAll(std::size_t maxBytes) const
{
    if (m_fd < 0)
        return std::nullopt;
    std::string content;
    char buffer[65536];
    // pread at offset content.size() never moves the file offset; e.g. maxBytes 100000 reads 65536
    // then 34464 bytes, and an empty file gives an empty string.
    while (content.size() < maxBytes) {
        const std::size_t want = std::min(sizeof buffer, maxBytes - content.size());
        const ssize_t n = ::pread(m_fd, buffer, want, static_cast<off_t>(content.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        content.append(buffer, static_cast<std::size_t>(n));
    }
    return content;
}

std::string OpenFile::PassedPath() const
{
    return "/dev/fd/" + std::to_string(m_fd);
}

} // namespace platform
