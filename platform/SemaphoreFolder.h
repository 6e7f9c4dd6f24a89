// The per-user folder in shared memory that holds the named semaphores' records and the shared mutexes.
#pragma once

#include <string>

namespace platform {

// <root>/velmora-sem-<uid>, made 0700; empty when the root is not safe or the folder is a link, another
// user's or open to others.
std::string UserSemaphoreFolder();

// Test hook: the folder that holds every user's record folders (default /dev/shm); empty restores it.
void OverrideSemaphoreFolder(const std::string& folder);

} // namespace platform
