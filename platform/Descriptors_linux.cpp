// Writing to and locking POSIX descriptors, retried after interruptions.
#include "Descriptors_linux.h"

#include <cerrno>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        // write may take fewer bytes than asked, so the rest is sent again; a zero-byte write
        // counts as failure rather than looping.
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

int FlockRetrying(int fd, int operation)
{
    // The result is flock's own, with errno from the last try.
    int rc;
    do
        rc = ::flock(fd, operation);
    while (rc != 0 && errno == EINTR);
    return rc;
}

} // namespace platform
