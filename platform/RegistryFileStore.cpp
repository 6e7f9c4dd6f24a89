// Hives kept as text files, read under a shared lock and rewritten atomically under an exclusive one.
#include "RegistryStore.h"

#include "DebugOutput.h"
#include "FileIo.h"
#include "FileLock.h"
#include "Paths.h"
#include "RegistryText.h"

namespace platform::reg {
namespace {

std::string HiveFile(Hive hive)
{
    if (hive == Hive::LocalMachine)
        return UnderSysRoot("/var/lib/velmora/registry/HKEY_LOCAL_MACHINE.reg");
    return JoinPath(UserConfigDir(), "velmora/registry/HKEY_CURRENT_USER.reg");
}

RegistryNode ReadHive(const std::string& file)
{
    std::optional<std::string> content = ReadWholeFile(file);
    if (!content)
        return {};
    std::vector<std::size_t> badLines;
    RegistryNode root = ReadRegistryText(*content, badLines);
    for (std::size_t line : badLines)
        DebugOutput("registry: " + file + " line " + std::to_string(line) + " is unreadable and was skipped");
    return root;
}

class FileStore final : public RegistryStore {
public:
    RegistryNode Load(Hive hive) override
    {
        std::string file = HiveFile(hive);
        FileLock lock(file + ".lock", FileLock::Mode::Shared);
        return ReadHive(file);
    }

    long Update(Hive hive, const std::function<long(RegistryNode&)>& change) override
    {
        std::string file = HiveFile(hive);
        if (!MakeDirs(DirName(file)))
            return kAccessDenied;
        FileLock lock(file + ".lock", FileLock::Mode::Exclusive);
        if (!lock.Held())
            return kAccessDenied;
        RegistryNode root = ReadHive(file);
        long result = change(root);
        if (result != kSuccess)
            return result;
        // The user's hive is private to its owner, as the user's settings are.
        unsigned mode = hive == Hive::CurrentUser ? 0600 : 0644;
        return ReplaceFileAtomically(file, WriteRegistryText(root, ""), mode) ? kSuccess : kAccessDenied;
    }
};

} // namespace

std::unique_ptr<RegistryStore> MakeFileStore()
{
    return std::make_unique<FileStore>();
}

} // namespace platform::reg
