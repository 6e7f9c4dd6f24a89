// Private folders on mkdtemp.
#include "PrivateFolder.h"

#include "Paths.h"

#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

namespace platform {

PrivateFolder::~PrivateFolder()
{
    Remove();
}

// The source's path is left empty, which Remove treats as nothing to delete, so only one object
// removes the folder.
PrivateFolder::PrivateFolder(PrivateFolder&& other) noexcept
    : m_path(std::exchange(other.m_path, {}))
{
}

PrivateFolder& PrivateFolder::operator=(PrivateFolder&& other) noexcept
{
    if (this != &other) {
        Remove();
        m_path = std::exchange(other.m_path, {});
    }
    return *this;
}

std::optional<PrivateFolder> PrivateFolder::Create(const std::string& parent, std::string_view prefix)
{
    std::string pattern = JoinPath(parent, std::string(prefix) + "XXXXXX");
    // mkdtemp rewrites the six X characters in place, so it needs a writable, NUL-terminated copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) == nullptr)
        return std::nullopt;
    return PrivateFolder(std::string(name.data()));
}

void PrivateFolder::Remove()
{
    if (m_path.empty())
        return;
    // Links inside are removed, never followed.
    std::error_code ignored;
    // Failures are ignored; the path is cleared anyway, so a later call does nothing.
    std::filesystem::remove_all(m_path, ignored);
    m_path.clear();
}

} // namespace platform
