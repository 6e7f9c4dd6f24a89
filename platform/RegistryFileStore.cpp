// Hives kept as text files, read under a shared lock and rewritten atomically under an exclusive one.
#include "RegistryStore.h"

#include "DataFolders.h"
#include "DebugOutput.h"
#include "FileIo.h"
#include "FileLock.h"
#include "Paths.h"
#include "RegistryText.h"

namespace platform::reg {
namespace {

std::string MachineHiveFile()
{
    return UnderSysRoot("/var/lib/velmora/registry/HKEY_LOCAL_MACHINE.reg");
}

// The machine hive of a user who cannot write the machine's file is a copy in its state folder.
std::string HiveFile(Hive hive)
{
    if (hive == Hive::LocalMachine)
        return WritableOrUserState(MachineHiveFile(), "registry");
    return JoinPath(UserConfigDir(), "velmora/registry/HKEY_CURRENT_USER.reg");
}

// A user's own copy of the machine hive starts from the machine's file and is read from then on.
std::string HiveSource(Hive hive, const std::string& file)
{
    return hive == Hive::LocalMachine && file != MachineHiveFile() && !FileExists(file) ? MachineHiveFile()
                                                                                        : file;
}

constexpr std::size_t kReportedLines = 20;

// Reads a hive file; unreadable lines are skipped and reported in one line. `damaged` tells whether
// there were any.
RegistryNode ReadHive(const std::string& file, std::optional<std::string>& content, bool& damaged)
{
    content = ReadWholeFile(file);
    damaged = false;
    if (!content)
        return {};
    std::vector<std::size_t> badLines;
    RegistryNode root = ReadRegistryText(*content, badLines);
    if (badLines.empty())
        return root;
    damaged = true;
    std::string report = "registry: " + file + ": unreadable lines skipped:";
    for (std::size_t i = 0; i < badLines.size() && i < kReportedLines; ++i)
        report += " " + std::to_string(badLines[i]);
    if (badLines.size() > kReportedLines)
        report += " ... (" + std::to_string(badLines.size()) + " in all)";
    DebugOutput(report);
    return root;
}

class FileStore final : public RegistryStore {
public:
    RegistryNode Load(Hive hive) override
    {
        const std::string file = HiveSource(hive, HiveFile(hive));
        FileLock lock(file + ".lock", FileLock::Mode::Shared);
        std::optional<std::string> content;
        bool damaged = false;
        return ReadHive(file, content, damaged);
    }

    long Update(Hive hive, const std::function<long(RegistryNode&)>& change) override
    {
        std::string file = HiveFile(hive);
        if (!MakeDirs(DirName(file)))
            return kAccessDenied;
        FileLock lock(file + ".lock", FileLock::Mode::Exclusive);
        if (!lock.Held())
            return kAccessDenied;
        std::optional<std::string> content;
        bool damaged = false;
        RegistryNode root = ReadHive(HiveSource(hive, file), content, damaged);
        long result = change(root);
        if (result != kSuccess)
            return result;
        // The rewrite drops the unreadable lines; the damaged file stays beside it for whoever mends it.
        if (damaged)
            ReplaceFileAtomically(file + ".damaged", *content, 0600);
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
