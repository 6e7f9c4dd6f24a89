// The guarded file list and its lookups.
#include "CloudFileList.h"

#include <algorithm>

namespace clouddisk {

void CloudFileList::Clear()
{
    // The space texts are emptied together with the entries. A refill that stops before SetSpace
    // therefore leaves them empty rather than holding the previous reply's values.
    std::lock_guard guard(m_lock);
    m_files.clear();
    m_canUse.clear();
    m_alreUse.clear();
}

void CloudFileList::Add(const CYPFile& file)
{
    std::lock_guard guard(m_lock);
    // Duplicates are not checked, so the lookups below see only the first of several equal
    // entries.
    m_files.push_back(file);
}

void CloudFileList::SetSpace(std::string_view canUse, std::string_view alreUse)
{
    std::lock_guard guard(m_lock);
    m_canUse = canUse;
    m_alreUse = alreUse;
}

std::vector<CYPFile> CloudFileList::Entries() const
{
    std::lock_guard guard(m_lock);
    // A copy is made under the lock, so callers can walk it while another thread clears and
    // refills the list.
    return m_files;
}

int CloudFileList::Count() const
{
    std::lock_guard guard(m_lock);
    return static_cast<int>(m_files.size());
}

std::string CloudFileList::CanUse() const
{
    std::lock_guard guard(m_lock);
    return m_canUse;
}

std::string CloudFileList::AlreUse() const
{
    std::lock_guard guard(m_lock);
    return m_alreUse;
}

std::optional<CYPFile> CloudFileList::FindById(std::string_view fileId) const
{
    std::lock_guard guard(m_lock);
    auto it
        = std::find_if(m_files.begin(), m_files.end(), [&](const CYPFile& f) { return f.fileId == fileId; });
    // Each lookup is a linear scan under the lock. It returns a copy of the match, or std::nullopt
    // when no entry matches.
    return it == m_files.end() ? std::nullopt : std::optional(*it);
}

std::optional<CYPFile> CloudFileList::FindByName(std::string_view name) const
{
    std::lock_guard guard(m_lock);
    auto it
        = std::find_if(m_files.begin(), m_files.end(), [&](const CYPFile& f) { return f.fileName == name; });
    return it == m_files.end() ? std::nullopt : std::optional(*it);
}

CloudFileList& ProcessFileList()
{
    // A function-local static, so it is built on the first call (thread-safe in C++11) and shared
    // by every caller after that.
    static CloudFileList list;
    return list;
}

} // namespace clouddisk
