// Writing one seed file.
#include "SeedFolder.h"

#include "platform/FileIo.h"
#include "platform/Paths.h"

#include <cstdio>

namespace fuzz::seeds {

bool SeedFolder::Write(std::string_view target, std::string_view name, std::string_view bytes) const
{
    const std::string folder = platform::JoinPath(m_root, std::string(target));
    const std::string path = platform::JoinPath(folder, std::string(name));
    // If the sub-folder cannot be made, the write is skipped; either failure prints the full file
    // path and returns false, which callers chain with &&.
    if (platform::MakeDirs(folder) && platform::ReplaceFileAtomically(path, bytes))
        return true;
    std::fprintf(stderr, "fuzz_seeds: cannot write %s\n", path.c_str());
    return false;
}

} // namespace fuzz::seeds
