// Named mutexes as held files under the runtime folder.
#include "NamedMutex.h"

#include "Paths.h"

#include <cerrno>

namespace platform {

std::string NamedLockFolder()
{
    return UnderRuntimeDir("velmora/locks");
}

// '/', '\\' and NUL become '_', so "Global\\App" gives "Global_App". Different names can map to
// one file, as "a/b" and "a\\b" do.
std::string LockFileName(const std::string& name)
{
    std::string file = name;
    for (char& c : file)
        if (c == '/' || c == '\\' || c == '\0')
            c = '_';
    return file;
}

bool NamedMutex::Create(const std::string& name)
{
    m_lock.reset();
    m_existed = false;
    if (name.empty() || !MakeDirs(NamedLockFolder()))
        return false;
    const std::string path = JoinPath(NamedLockFolder(), LockFileName(name) + ".mutex");
    m_lock = LockedFile::TryLock(path, true);
    if (m_lock)
        return true;
    // errno comes from TryLock. EWOULDBLOCK means another holder has the file; any other failure
    // leaves m_existed false and returns false.
    m_existed = errno == EWOULDBLOCK;
    return m_existed;
}

} // namespace platform
