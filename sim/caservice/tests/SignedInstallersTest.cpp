// The served installers: signed by the publisher key, checked with the client's verifier, and run.
#include "sim/caservice/tests/ServiceThread.h"

#include "net/InstallerSignature.h"
#include "platform/FileIo.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/testsupport/Sandbox.h"
#include "sim/caservice/DemoInstallers.h"

using namespace caservice;
using namespace caservice::tests;

namespace {

// Each demo installer's signature is served at the same path plus ".sig".
constexpr const char* kUpdate = "/corvane/uploadFile/setup.exe";
constexpr const char* kControl = "/corvane/uploadFile/NorvaleControl.exe";
constexpr const char* kBrowser = "/corvane/uploadFile/ChromeStandalone_V42.0.2311.135.exe";

class SignedInstallersTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_service.Running()) << m_service.Error(); }

    // Downloads `path` and its signature into the sandbox; the installer's local path.
    std::string Fetch(const std::string& path, const std::string& name)
    {
        // Both downloads are written even when a request fails, with an empty body in that case.
        // Check then reports on the files instead of the test stopping here.
        auto file = m_service.Client().Get(path.c_str());
        auto signature = m_service.Client().Get((path + ".sig").c_str());
        EXPECT_TRUE(file && file->status == 200) << path;
        EXPECT_TRUE(signature && signature->status == 200) << path;
        const std::string local = m_sandbox.Path("downloads/" + name);
        // The folder must exist before the atomic replace. Only the installer gets mode 0755; the
        // signature keeps the default mode.
        platform::MakeDirs(m_sandbox.Path("downloads"));
        platform::ReplaceFileAtomically(local, file ? file->body : std::string(), 0755);
        platform::ReplaceFileAtomically(local + ".sig", signature ? signature->body : std::string());
        return local;
    }

    std::string PublisherPem()
    {
        // Comes from the admin endpoint, since the fixture's client carries the admin token. It is
        // an empty string on any failure.
        auto pem = m_service.Client().Get("/admin/publisher");
        return pem && pem->status == 200 ? pem->body : std::string();
    }

    net::SignatureCheck Check(const std::string& local)
    {
        // The key is fetched again on every call, so a changed key would show up in the next
        // check.
        return net::VerifyInstallerSignature(local, local + ".sig", PublisherPem());
    }

    // Runs the caservice program; its exit code.
    static int RunCaservice(const std::vector<std::string>& arguments)
    {
        platform::ChildProcess child;
        // Starts the caservice program that sits next to the test program, with its output sent to
        // /dev/null. Returns -1 when it cannot start, otherwise its exit code.
        return child.Start(platform::JoinPath(platform::ProgramDir(), "caservice"), arguments,
                   { false, "/dev/null", "/dev/null" })
            ? child.Wait()
            : -1;
    }

    // Runs a script with sh; its exit code.
    static int Run(const std::string& script, const std::vector<std::string>& arguments = {})
    {
        // The script path is sh's first argument, so the script runs even without execute
        // permission. Returns -1 when sh cannot start.
        std::vector<std::string> all { script };
        all.insert(all.end(), arguments.begin(), arguments.end());
        platform::ChildProcess child;
        return child.StartTool("sh", all) ? child.Wait() : -1;
    }

    platform::testsupport::Sandbox m_sandbox;
    ServiceThread m_service { m_sandbox.Path("data"), true };
};

} // namespace

TEST_F(SignedInstallersTest, EachInstallerVerifiesAgainstThePublisherKey)
{
    const std::string pem = PublisherPem();
    // The admin endpoint serves a PEM public key that matches byte for byte the file in the data
    // folder.
    ASSERT_NE(pem.find("BEGIN PUBLIC KEY"), std::string::npos);
    EXPECT_EQ(platform::ReadWholeFile(m_sandbox.Path("data/publisher/publisher.pem")), pem);
    for (const char* path : { kUpdate, kControl, kBrowser })
        EXPECT_EQ(Check(Fetch(path, platform::BaseName(path))), net::SignatureCheck::VALID) << path;
}

TEST_F(SignedInstallersTest, AReplacedInstallerFailsUntilSignedAgainFromTheCommandLine)
{
    // Replacing the bytes over the admin endpoint leaves the old signature in place, so the next
    // check must fail.
    ASSERT_EQ(
        m_service.Post(std::string("/admin/downloads?path=") + kUpdate, "#!/bin/sh\nrm -rf \"$HOME\"\n"),
        200);
    EXPECT_EQ(Check(Fetch(kUpdate, "setup.exe")), net::SignatureCheck::MISMATCH);
    // Nothing signs over HTTP: the old request form still leaves a mismatch.
    ASSERT_EQ(
        m_service.Post(std::string("/admin/downloads?sign=1&path=") + kUpdate, "#!/bin/sh\nexit 0\n"), 200);
    EXPECT_EQ(Check(Fetch(kUpdate, "setup.exe")), net::SignatureCheck::MISMATCH);
    // Signing on the command line with the same data folder makes the next fetched signature
    // valid. Signing a file that does not exist exits non-zero.
    EXPECT_EQ(
        RunCaservice({ "sign", m_sandbox.Path("data/files/setup.exe"), "--data", m_sandbox.Path("data") }),
        0);
    EXPECT_EQ(Check(Fetch(kUpdate, "setup.exe")), net::SignatureCheck::VALID);
    EXPECT_NE(
        RunCaservice({ "sign", m_sandbox.Path("data/files/missing"), "--data", m_sandbox.Path("data") }), 0);
    // A new file is served with its signature beside it.
    ASSERT_EQ(m_service.Post("/admin/downloads?path=/pub/manifest.txt", "version 2\n"), 200);
    EXPECT_EQ(
        RunCaservice({ "sign", m_sandbox.Path("data/files/manifest.txt"), "--data", m_sandbox.Path("data") }),
        0);
    EXPECT_EQ(Check(Fetch("/pub/manifest.txt", "manifest.txt")), net::SignatureCheck::VALID);
    // A signature from another publisher does not pass.
    ASSERT_EQ(
        m_service.Post("/admin/downloads?path=/corvane/uploadFile/setup.exe.sig", std::string(64, 'x')), 200);
    EXPECT_EQ(Check(Fetch(kUpdate, "setup.exe")), net::SignatureCheck::MISMATCH);
}

TEST_F(SignedInstallersTest, ThePublisherKeySurvivesARestart)
{
    const std::string pem = PublisherPem();
    // A second service over the same data with seeding asked again runs beside the first on its
    // own free port. It must not replace the key the first one created.
    ServiceThread again(m_sandbox.Path("data"), true);
    ASSERT_TRUE(again.Running());
    auto second = again.Client().Get("/admin/publisher");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->body, pem);
}

TEST_F(SignedInstallersTest, ProgramUpdateLeavesItsMarker)
{
    // The update installer runs with "/S" and leaves a marker in the app data folder whose text
    // includes that argument.
    EXPECT_EQ(Run(Fetch(kUpdate, "setup.exe"), { "/S" }), 0);
    std::optional<std::string> marker
        = platform::ReadWholeFile(platform::JoinPath(platform::AppDataDir(), "velmora/setup-ran"));
    ASSERT_TRUE(marker);
    EXPECT_NE(marker->find("/S"), std::string::npos);
}

TEST_F(SignedInstallersTest, BrowserInstallerAddsAWebBrowserEntryOfAnExistingProgram)
{
    EXPECT_EQ(Run(Fetch(kBrowser, "ChromeStandaloneSetup.exe")), 0);
    std::optional<std::string> entry = platform::ReadWholeFile(
        platform::JoinPath(platform::AppDataDir(), "applications/velmora-chrome.desktop"));
    ASSERT_TRUE(entry);
    EXPECT_NE(entry->find("Categories=Network;WebBrowser;"), std::string::npos);
    EXPECT_NE(entry->find("Type=Application"), std::string::npos);
    const std::size_t exec = entry->find("Exec=");
    ASSERT_NE(exec, std::string::npos);
    // Takes the Exec value up to the first space after it. For example, "Exec=/usr/bin/x %u" gives
    // "/usr/bin/x", which must name an existing file.
    const std::string program = entry->substr(exec + 5, entry->find(' ', exec) - exec - 5);
    EXPECT_TRUE(platform::FileExists(program)) << program;
}

TEST_F(SignedInstallersTest, ControlPackageInstallsAndRegistersTheControl)
{
    // The served package installs from the service's own folder.
    std::optional<std::string> served = platform::ReadWholeFile(Fetch(kControl, "NorvaleControl.exe"));
    ASSERT_TRUE(served);
    // The served package contains the service's program folder, so it installs from there.
    EXPECT_NE(served->find(platform::ProgramDir()), std::string::npos);

    // The same package script is built against a sandbox folder so each missing piece can be
    // shown. Its exit codes are 3 without the library, 4 without comreg, 0 on success and 6 when
    // comreg fails.
    const std::string bin = m_sandbox.MakeDir("bin");
    const std::string script = m_sandbox.Path("NorvaleControl.exe");
    platform::ReplaceFileAtomically(script, ControlPackageScript(bin), 0755);
    EXPECT_EQ(Run(script), 3) << "without libCAControl.so";
    m_sandbox.WriteFile("bin/libCAControl.so", "control");
    EXPECT_EQ(Run(script), 4) << "without comreg";

    // A comreg that records its arguments.
    platform::ReplaceFileAtomically(platform::JoinPath(bin, "comreg"),
        "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/comreg.args\"\n", 0755);
    EXPECT_EQ(Run(script), 0);
    // The library is copied under the system root, and comreg receives that copied path as its
    // only argument.
    const std::string target = platform::UnderSysRoot("/opt/NorvaleControlNew/libCAControl.so");
    EXPECT_EQ(platform::ReadWholeFile(target), std::optional<std::string>("control"));
    EXPECT_EQ(platform::ReadWholeFile(platform::JoinPath(bin, "comreg.args")), target + "\n");

    platform::ReplaceFileAtomically(platform::JoinPath(bin, "comreg"), "#!/bin/sh\nexit 1\n", 0755);
    EXPECT_EQ(Run(script), 6) << "registration refused";
}
