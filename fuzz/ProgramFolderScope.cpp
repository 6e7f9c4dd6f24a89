// The scratch program folder of one fuzz input.
#include "ProgramFolderScope.h"

#include "platform/Paths.h"
#include "platform/Process.h"

#include <filesystem>

namespace fuzz {

// Named by process id, so parallel fuzz processes never share a folder.
ProgramFolderScope::ProgramFolderScope()
    : m_path(platform::JoinPath(
        platform::TempDir(), "velmora-fuzz-" + std::to_string(platform::CurrentProcessId())))
{
    platform::MakeDirs(m_path);
    platform::OverrideProgramDir(m_path);
}

ProgramFolderScope::~ProgramFolderScope()
{
    platform::OverrideProgramDir("");
    std::error_code ec;
    // The error_code overload keeps remove_all from throwing out of a destructor; a failure is
    // ignored.
    std::filesystem::remove_all(m_path, ec);
}

} // namespace fuzz
