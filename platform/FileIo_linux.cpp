// File reads and writes on POSIX descriptors.
#include "FileIo.h"

#include "Descriptors_linux.h"
#include "WriteRights_linux.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

bool WriteThenRename(const std::string& path, std::string_view content, unsigned mode)
{
    static std::atomic<unsigned> counter { 0 };
    // Names such as "a.conf.tmp.4242.0": the process id separates processes, the counter separates
    // calls and threads in one process.
    std::string temp = path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
    // O_EXCL refuses an existing file at the temporary name, O_NOFOLLOW a link there.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0)
        return false;
    // fchmod sets the exact mode, which open's umask may reduce; fsync puts the content on disk
    // before the rename shows it.
    bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, content) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    // On any failure the temporary file is removed and `path` is untouched.
    if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

// At most maxBytes of a regular file reached through no link; with `onlyPrivate`, of a file of this user
// closed to group and others.
std::optional<std::string> ReadRegularFile(const std::string& path, std::size_t maxBytes, bool onlyPrivate)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st { };
    // fstat checks the opened descriptor, so the file checked is the file read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (onlyPrivate && !IsOwnPrivate(st))) {
        ::close(fd);
        return std::nullopt;
    }
    // The buffer starts at maxBytes and is trimmed to what was read; a read error keeps what came
    // before it, and maxBytes 0 gives an empty string.
    std::string content(maxBytes, '\0');
    std::size_t done = 0;
    while (done < maxBytes) {
        ssize_t n = ::read(fd, content.data() + done, maxBytes - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    content.resize(done);
    return content;
}

} // namespace

std::optional<std::string> ReadWholeFile(const std::string& path)
{
    // This read follows links and has no size limit, and a read error answers nullopt.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string content;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        content.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return content;
}

std::optional<std::string> ReadFileNoFollow(const std::string& path, std::size_t maxBytes)
{
    return ReadRegularFile(path, maxBytes, false);
}

bool MakePrivateFile(const std::string& path)
{
    // O_NONBLOCK keeps the open from hanging on a pipe at the name; fchmod then sets 0600 exactly,
    // on an existing file as well.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    struct stat st { };
    const bool ok
        = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && ::fchmod(fd, 0600) == 0;
    ::close(fd);
    return ok;
}

std::optional<std::string> ReadPrivateFile(const std::string& path, std::size_t maxBytes)
{
    return ReadRegularFile(path, maxBytes, true);
}

bool ReplaceFileAtomically(const std::string& path, std::string_view content, unsigned mode)
{
    struct stat existing { };
    // stat follows a link, so the mode comes from its target; 07777 keeps the permission and
    // setuid, setgid and sticky bits, not the file type.
    if (::stat(path.c_str(), &existing) == 0)
        mode = existing.st_mode & 07777;
    return WriteThenRename(path, content, mode);
}

bool ReplaceSecretFile(const std::string& path, std::string_view content)
{
    return WriteThenRename(path, content, 0600);
}

namespace {

// Writes to a descriptor opened for appending, when it is a regular file (and, with `onlyWritable`, one
// whose mode lets this user write); closes it.
AppendResult AppendAndClose(int fd, std::string_view bytes, std::uint64_t* sizeAfter, bool onlyWritable)
{
    // A failed open lands here, so AppendToWritableFile reports a missing file as NOT_WRITTEN.
    if (fd < 0)
        return AppendResult::NOT_WRITTEN;
    struct stat st { };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (onlyWritable && !ModeLetsUserWrite(st))) {
        ::close(fd);
        return AppendResult::NOT_WRITTEN;
    }
    const bool ok = WriteAll(fd, bytes);
    // Size before the write plus the bytes, e.g. a 100-byte file and 20 bytes give 120.
    if (sizeAfter != nullptr)
        *sizeAfter = static_cast<std::uint64_t>(st.st_size) + bytes.size();
    return ::close(fd) == 0 && ok ? AppendResult::APPENDED : AppendResult::FAILED;
}

// Never through a link, and never into a pipe or device planted at the name.
constexpr int kAppendFlags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;

} // namespace

bool AppendToFile(const std::string& path, std::string_view bytes, unsigned mode, std::uint64_t* sizeAfter)
{
    // Only this open may create the file; `mode` applies only then.
    const int fd = ::open(path.c_str(), kAppendFlags | O_CREAT, mode);
    return AppendAndClose(fd, bytes, sizeAfter, false) == AppendResult::APPENDED;
}

AppendResult AppendToWritableFile(const std::string& path, std::string_view bytes, std::uint64_t* sizeAfter)
{
    const int fd = ::open(path.c_str(), kAppendFlags);
    return AppendAndClose(fd, bytes, sizeAfter, true);
}

bool RemoveFile(const std::string& path)
{
    return ::unlink(path.c_str()) == 0;
}

bool IsReadOnlyFile(const std::string& path)
{
    struct stat st { };
    if (::stat(path.c_str(), &st) != 0)
        return false;
    // Mode 0444 counts as read-only even for root, whom access would let write; otherwise access
    // decides; a missing file answers false.
    return (st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
}

} // namespace platform
