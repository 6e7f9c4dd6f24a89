// Write rights on mode bits and getgroups.
#include "WriteRights_linux.h"

#include <algorithm>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

bool InGroup(gid_t gid)
{
    // The effective group is checked first, since getgroups may not list it.
    if (gid == ::getegid())
        return true;
    // A first call with size 0 returns the number of supplementary groups.
    const int wanted = ::getgroups(0, nullptr);
    if (wanted <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(wanted));
    const int count = ::getgroups(wanted, groups.data());
    // Only the count returned by the second call is searched, in case the list shrank in between.
    return count > 0 && std::find(groups.begin(), groups.begin() + count, gid) != groups.begin() + count;
}

} // namespace

bool ModeLetsUserWrite(const struct stat& st)
{
    // One class of bits decides: an owner without the user write bit is refused even if the group
    // or other bits would allow writing.
    if (st.st_uid == ::geteuid())
        return (st.st_mode & S_IWUSR) != 0;
    if (InGroup(st.st_gid))
        return (st.st_mode & S_IWGRP) != 0;
    return (st.st_mode & S_IWOTH) != 0;
}

bool IsOwnPrivate(const struct stat& st)
{
    // 077 covers every group and other permission bit; e.g. mode 0600 passes and 0640 does not.
    return st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

} // namespace platform
