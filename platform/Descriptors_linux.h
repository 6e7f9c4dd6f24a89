// Writing to and locking POSIX descriptors, shared by the file code of platform/.
#pragma once

#include <string_view>

namespace platform {

// Writes every byte, retrying after interruptions; false on any failure.
bool WriteAll(int fd, std::string_view bytes);
// flock, retried after interruptions.
int FlockRetrying(int fd, int operation);

} // namespace platform
