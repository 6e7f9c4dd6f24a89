// Whether this user may write a file or folder, or has it to itself, by its mode bits; shared by the file
// code of platform/.
#pragma once

#include <sys/stat.h>

namespace platform {

// The owner's, group's or others' write bit, whichever class this user falls in; no exemption for root.
bool ModeLetsUserWrite(const struct stat& st);
// This user's own, closed to group and others.
bool IsOwnPrivate(const struct stat& st);

} // namespace platform
