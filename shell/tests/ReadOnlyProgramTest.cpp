// Corvane's start-up work from a program folder it cannot write: everything it writes lands in the
// user's data folder and the program folder stays as it was.
#include "certs/CertDownload.h"
#include "clouddisk/TransferDb.h"
#include "config/Log.h"
#include "platform/DataFolders.h"
#include "platform/Process.h"
#include "shell/ShellServices.h"
#include "shell/StartupCheck.h"
#include "shell/tests/StartupCheckFixture.h"

#include <map>

namespace shell::tests {
namespace {

namespace fs = std::filesystem;

using ReadOnlyProgramTest = StartupCheckFixture;

// Every entry below `folder` with its size and time of change.
std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> Snapshot(const std::string& folder)
{
    // Keys are full path strings in a std::map, so two snapshots compare equal with == only if no
    // entry was added, removed, resized or given a new change time.
    std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        entries[entry.path().string()]
            = { entry.is_regular_file() ? entry.file_size() : 0, entry.last_write_time() };
    return entries;
}

TEST_F(ReadOnlyProgramTest, StartsDownloadsAndOpensItsDatabaseWithoutWritingBesideTheProgram)
{
    const std::string bin = platform::DirName(platform::ProgramPath());
    platform::ChildProcess comreg;
    // Registers libCAControl.so with the build folder's comreg before the program folder is made
    // read-only, so CreateControl below finds the control installed.
    ASSERT_TRUE(comreg.Start(
        platform::JoinPath(bin, "comreg"), { "/s", platform::JoinPath(bin, "libCAControl.so") }));
    ASSERT_EQ(comreg.Wait(), 0);
    ASSERT_EQ(m_service.AdminPost("/admin/certificates",
                  { { "identity", "91350100READONLY1" }, { "name", "只读目录测试公司" },
                      { "downCode", "RO2026" } }),
        200);

    const std::string program = m_sandbox.Path("program");
    // Read and execute stay for everyone but no write bit is set, so creating or changing anything
    // in the program folder should fail.
    fs::permissions(program,
        fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec
            | fs::perms::others_read | fs::perms::others_exec);
    // Taken after the permission change, so any later difference comes from the code under test.
    const auto before = Snapshot(program);
    const std::string data = m_sandbox.Path("home/.local/share/velmora");
    // Precondition: the user's data folder resolves inside the sandbox home, so every check on
    // `data` below looks in the sandbox.
    ASSERT_EQ(platform::ProgramDataDir(), data);

    CStartupCheck check(m_config, m_question);
    // Cleared so the next check can pass only if Run applied the service's parameters.
    m_config.msgURL.clear();
    EXPECT_EQ(check.Run("0123456789ABCDEF0123456789ABCDEF", "1.0.0"), 0);
    EXPECT_EQ(m_config.msgURL, m_service.BaseUrl() + "/corvane/servicecenter.html") << "parameters applied";
    ParamConfig reread;
    LoadParamConfig(reread);
    EXPECT_EQ(reread.msgURL, m_config.msgURL) << "and kept in the user's config.ini";
    EXPECT_NE(ReadFile(data + "/corvane.log").find("从服务器获取配置参数成功"), std::string::npos);

    CShellServices services;
    services.CreateControl();
    ASSERT_TRUE(services.ControlInstalled());
    services.MakeCertificateFolders();
    services.OpenTransferDatabase();
    EXPECT_TRUE(clouddisk::ProcessTransferDb().IsOpen());
    EXPECT_TRUE(platform::FileExists(data + "/ypdata.db"));
    // Closed so the shared database is not left open after this test.
    clouddisk::ProcessTransferDb().CloseTransferDb();

    EXPECT_EQ(certs::downloadCert(
                  m_client, services.Certificates(), { "91350100READONLY1", "RO2026", "1234", "  1 2 3 4" }),
        0);
    EXPECT_TRUE(platform::FileExists(data + "/downcert/91350100READONLY1"));
    EXPECT_TRUE(platform::DirExists(data + "/oldcert"));
    EXPECT_FALSE(platform::FileExists(data + "/EncCert.cer")) << "the unpacked files go after the import";

    // The whole start-up, database and download sequence must leave every entry of the program
    // folder as it was.
    EXPECT_EQ(Snapshot(program), before);
}

} // namespace
} // namespace shell::tests
