// The main window's services that exist already: the CA control and the certificate folders.
#include "shell/ShellServices.h"
#include "certs/ErrorCatalogue.h"
#include "certs/ui/CertDown.h"
#include "certs/ui/CertifInfoDlg.h"
#include "clouddisk/TransferDb.h"
#include "config/ParamConfig.h"
#include "envcheck/SysInfo.h"
#include "envcheck/ui/EnvCheckDlg.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/testsupport/Sandbox.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

namespace {

// SetUp records the real program folder before any test overrides it, and TearDown clears the
// override so a sandbox folder never carries into the next test.
class ShellServicesTest : public ::testing::Test {
protected:
    void SetUp() override { m_bin = platform::ProgramDir(); }
    void TearDown() override { platform::OverrideProgramDir(""); }

    std::string m_bin;
    platform::testsupport::Sandbox m_sandbox;
};

TEST_F(ShellServicesTest, ControlIsCreatedOnlyWhenRegistered)
{
    CShellServices services;
    services.CreateControl();
    // Before registration the control reports not installed and its version is empty.
    EXPECT_FALSE(services.Control().IsInstalled());
    EXPECT_EQ("", services.ControlVersion());

    platform::ChildProcess comreg;
    ASSERT_TRUE(comreg.Start(
        platform::JoinPath(m_bin, "comreg"), { "/s", platform::JoinPath(m_bin, "libCAControl.so") }));
    ASSERT_EQ(0, comreg.Wait());
    // Called again because the first instance was made before registration; only the new one sees
    // it.
    services.CreateControl();
    EXPECT_TRUE(services.Control().IsInstalled());
    EXPECT_EQ("2.1.0.1", services.ControlVersion());
}

TEST_F(ShellServicesTest, TheEnvironmentCheckSeesTheControlAndIsStartedOnItsPage)
{
    platform::OverrideProgramDir(m_sandbox.MakeDir("program"));
    CShellServices services;
    services.CreateControl();
    EXPECT_FALSE(services.ControlInstalled());
    // Without an installed control, the driver and key queries give nullopt instead of an answer.
    EXPECT_EQ(services.CheckUsbKeyDriver(), std::nullopt);
    EXPECT_EQ(services.KeyPresent(), std::nullopt);

    platform::ChildProcess comreg;
    ASSERT_TRUE(comreg.Start(
        platform::JoinPath(m_bin, "comreg"), { "/s", platform::JoinPath(m_bin, "libCAControl.so") }));
    ASSERT_EQ(comreg.Wait(), 0);
    // Picks up the registration made after the first CreateControl.
    services.RecreateControl();
    EXPECT_TRUE(services.ControlInstalled());
    EXPECT_EQ(services.ControlVersion(), "2.1.0.1");
    EXPECT_EQ(services.CheckUsbKeyDriver(), "OK");
    // false rather than nullopt: the control answers and finds no key.
    EXPECT_EQ(services.KeyPresent(), false) << "no key in the sandbox's slot";
    EXPECT_FALSE(services.ProgramVersion().empty());

    services.StartEnvironmentCheck(); // no page yet: nothing
    ParamConfig config;
    LoadParamConfig(config);
    {
        CEnvCheckDlg page(nullptr, config, services);
        // The page must be set before StartEnvironmentCheck, or the call does nothing, as the call
        // above shows.
        services.SetEnvironmentPage(&page);
        services.StartEnvironmentCheck();
        EXPECT_TRUE(page.Runner().CheckRunning());
        QElapsedTimer timer;
        timer.start();
        // Processes Qt events in 20 ms rounds for up to 20 s until the page shows six rows, since
        // rows only appear while events are processed.
        while (page.Rows().size() < 6 && timer.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(page.Rows().size(), 6u);
        // Waits for the runner to finish before the page is destroyed at the end of the block.
        page.Runner().Wait();
    }
    services.StartEnvironmentCheck(); // the page has gone: nothing
}

TEST_F(ShellServicesTest, CertificateFoldersBesideTheProgram)
{
    const std::string program = m_sandbox.MakeDir("program");
    platform::OverrideProgramDir(program);
    CShellServices services;
    services.MakeCertificateFolders();
    // A second call on existing folders must succeed and leave both in place.
    services.MakeCertificateFolders();
    EXPECT_TRUE(platform::DirExists(platform::JoinPath(program, "downcert")));
    EXPECT_TRUE(platform::DirExists(platform::JoinPath(program, "oldcert")));
}

TEST_F(ShellServicesTest, ErrorCatalogueAndAnEmptyCertificateListWithoutAControl)
{
    platform::OverrideProgramDir(m_sandbox.MakeDir("program"));
    CShellServices services;
    // The catalogue path depends on the OS bit width reported by CSysInfo.
    const std::string catalogue = certs::ErrorCataloguePath(CSysInfo().GetOsBits());
    services.WriteErrorCatalogue();
    // WriteErrorCatalogue writes only into an existing folder and does not create it.
    EXPECT_FALSE(platform::FileExists(catalogue)) << "no control folder, nothing written";
    platform::MakeDirs(platform::DirName(catalogue));
    services.WriteErrorCatalogue();
    EXPECT_TRUE(platform::FileExists(catalogue));
    services.CreateControl();
    services.ListFileCertificates();
    // usbKeyCert of -1 means no key certificate was found.
    EXPECT_EQ(services.Certificates().usbKeyCert(), -1) << "no control, no key certificates";
    EXPECT_EQ(services.Certificates().List().Count(), 0u);
}

TEST_F(ShellServicesTest, CertificateHooksReachThePage)
{
    platform::OverrideProgramDir(m_sandbox.MakeDir("program"));
    CShellServices services;
    services.RefreshCertificatePage();
    // Both hooks run before any page is set and must do nothing.
    services.EndCertificateWindows();

    certs::Cert listed; // in the process list, as the main window built it; expired, so no cloud query
    listed.taxId = "91350100MA8T2K4X1Q";
    listed.validTo = "2020-01-01 00:00:00";
    certs::ProcessCertList().PushBack(listed);
    ParamConfig config;
    LoadParamConfig(config);
    auto page = std::make_unique<CCertifInfoDlg>(
        nullptr, services.Certificates(), config, platform::NowLocal, m_sandbox.Path("notices.ini"));
    services.SetCertificatePage(page.get());
    // The page fills from the process list when built, so it shows the one certificate pushed
    // above.
    EXPECT_EQ(page->Table().Count(), 1);
    services.RefreshCertificatePage();
    // Refresh rebuilds the table from the control, not from the process list, so it empties.
    EXPECT_EQ(page->Table().Count(), 0) << "rebuilt from the control, which is not installed here";

    // The exit ends an open certificate dialog first.
    bool ended = false;
    // Runs once the download dialog's modal loop processes events: it records whether that dialog
    // is the active modal widget, then ends it through the services so OnButton can return.
    QTimer::singleShot(0, page.get(), [&] {
        ended = dynamic_cast<CCertDown*>(QApplication::activeModalWidget()) != nullptr;
        services.EndCertificateWindows();
    });
    // Opens the download dialog modally; it returns only after the timer callback above ended it.
    page->OnButton(CCertifInfoDlg::ID_DOWNLOAD);
    EXPECT_TRUE(ended);
    page.reset();
    services.RefreshCertificatePage(); // a page that is gone is not reached
}

TEST_F(ShellServicesTest, TransferDatabaseOpensBesideTheProgramAndKeepsItsRows)
{
    const std::string program = m_sandbox.MakeDir("program");
    platform::OverrideProgramDir(program);
    CShellServices services;
    // The same database object the services open, so the test inserts and reads through it
    // directly.
    clouddisk::TransferDb& db = clouddisk::ProcessTransferDb();
    services.OpenTransferDatabase();
    ASSERT_TRUE(db.IsOpen());
    EXPECT_TRUE(platform::FileExists(platform::JoinPath(program, "ypdata.db")));
    EXPECT_GT(db.InsertUploadRow("md5", "/home/a.txt", "a.txt", 10, 0, 1), 0);
    // Row ids above zero show both inserts succeeded.
    EXPECT_GT(db.InsertDownloadRow("7", "/home", "b.txt", 20, 0, 1), 0);

    // Opening again must keep the existing file and its rows: one upload and one download remain.
    services.OpenTransferDatabase();
    ASSERT_TRUE(db.IsOpen());
    EXPECT_EQ(db.ReadUploadRows().size(), 1u);
    EXPECT_EQ(db.ReadDownloadRows().size(), 1u);
    // Closed so later tests start without an open database.
    db.CloseTransferDb();
}

// A database that cannot be opened leaves the lists without one, says why in the log and shows nothing.
TEST_F(ShellServicesTest, ATransferDatabaseThatCannotBeOpenedIsLogged)
{
    // Two ways to block the open: a folder at the file's path, and 4096 bytes of 'x' that are not
    // a database.
    const struct {
        const char* what;
        std::function<void(const std::string& path)> make;
    } cases[] = {
        { "a folder", [](const std::string& path) { platform::MakeDirs(path); } },
        { "not a database", [](const std::string& path) { std::ofstream(path) << std::string(4096, 'x'); } },
    };
    for (const auto& c : cases) {
        // A fresh program folder per case, so one case's file or log cannot affect the other.
        const std::string program = m_sandbox.MakeDir(std::string("program-") + c.what);
        platform::OverrideProgramDir(program);
        c.make(platform::JoinPath(program, "ypdata.db"));
        CShellServices services;
        services.OpenTransferDatabase();
        clouddisk::TransferDb& db = clouddisk::ProcessTransferDb();
        EXPECT_FALSE(db.IsOpen()) << c.what;
        // A query on the unopened database returns -1.
        EXPECT_EQ(db.QueryTable("select * from upload"), -1) << c.what;
        std::ostringstream log;
        // Read from the program folder because the override also places corvane.log there.
        log << std::ifstream(platform::JoinPath(program, "corvane.log")).rdbuf();
        // The line must name the full database path followed by " (".
        EXPECT_NE(log.str().find("Can't open database:" + platform::JoinPath(program, "ypdata.db") + " ("),
            std::string::npos)
            << c.what << ": " << log.str();
    }
}

} // namespace
