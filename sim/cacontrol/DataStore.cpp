// One 0600 file per data type in the control's data folder.
#include "DataStore.h"

#include "platform/FileIo.h"
#include "platform/Paths.h"

namespace cacontrol {

std::string DataStore::PathOf(std::int32_t type) const
{
    // The file name is the decimal type plus ".dat", so type 3 is stored in "3.dat".
    return platform::JoinPath(m_folder, std::to_string(type) + ".dat");
}

bool DataStore::Write(std::int32_t type, std::string_view content) const
{
    if (!IsValidType(type) || content.size() > kMaxContent || !platform::MakeDirs(m_folder))
        return false;
    // The file is replaced atomically with mode 0600, so a reader sees either the old or the new
    // content.
    return platform::ReplaceFileAtomically(PathOf(type), content, 0600);
}

std::optional<std::string> DataStore::Read(std::int32_t type) const
{
    if (!IsValidType(type))
        return std::nullopt;
    // A type never written reads as an empty string, not as a failure.
    if (!platform::FileExists(PathOf(type)))
        return std::string();
    std::optional<std::string> content = platform::ReadWholeFile(PathOf(type));
    // Content over kMaxContent is refused, matching the limit Write keeps.
    if (content && content->size() > kMaxContent)
        return std::nullopt;
    return content;
}

} // namespace cacontrol
