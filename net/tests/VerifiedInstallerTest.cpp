// Installers from caservice into a private folder: signature and manifest checks, and what runs is exactly
// the checked file.
#include "net/tests/ServiceFixture.h"

#include "envcheck/SysInfo.h"
#include "net/VerifiedInstaller.h"
#include "platform/FileIo.h"
#include "platform/Process.h"
#include "sim/caservice/testsupport/InstallerPublisher.h"

#include <filesystem>

using namespace net;
using net::tests::ServiceFixture;
namespace fs = std::filesystem;

namespace {

// kUpdate is the update installer. kControl is the control package, whose manifest names another
// program.
constexpr const char* kUpdate = "/corvane/uploadFile/setup.exe";
constexpr const char* kControl = "/corvane/uploadFile/NorvaleControl.exe";

class VerifiedInstallerTest : public ServiceFixture {
protected:
    void SetUp() override
    {
        ServiceFixture::SetUp();
        // Verification reads the publisher's public key beside the program, so the test copies the
        // service's key there.
        m_sandbox.WriteFile("program/publisher.pem", ReadFile(m_sandbox.Path("ca/publisher/publisher.pem")));
    }

    std::string Url(const std::string& path) { return m_service.BaseUrl() + path; }

    // The update's requirement: it installs Corvane and is newer than `running`.
    static ManifestRequirement UpdateOf(const std::string& running)
    {
        // CompareVersions(running, version) returns 1 for an offered version newer than the
        // running one. With "1.0.0" running, "1.1.10" passes, while "0.9.0" and "1.0.0" are
        // refused below.
        return { "Corvane", [running](std::string_view version) {
                    return CSysInfo::CompareVersions(running, version) == 1;
                } };
    }

    // An installer script that writes "<tag> <arguments>" to the report file.
    std::string Script(const std::string& tag)
    {
        // The script records its tag and arguments, so the report shows which bytes actually ran.
        return "#!/bin/sh\necho \"" + tag + " $*\" > '" + Report() + "'\n";
    }
    std::string Report() { return m_sandbox.Path("report"); }

    caservice::testsupport::InstallerPublisher m_publisher { m_sandbox.Path("ca") };
};

TEST_F(VerifiedInstallerTest, ASignedInstallerRunsFromItsPrivateFolder)
{
    // Publish places the signed installer with a manifest naming Corvane 1.1.10.
    ASSERT_TRUE(m_publisher.Publish("setup.exe", Script("new"), "Corvane", "1.1.10"));
    std::string folder;
    {
        // The installer object owns its temporary folder, so the block below limits its lifetime.
        VerifiedInstaller installer(m_client.Timeouts());
        ASSERT_EQ(installer.Fetch(Url(kUpdate), "setup", UpdateOf("1.0.0")), InstallerResult::VERIFIED);
        EXPECT_TRUE(installer.Verified());
        folder = platform::DirName(installer.Path());
        // The private folder sits directly inside the system temp directory.
        EXPECT_EQ(platform::DirName(folder), platform::TempDir());
        // Both the folder and the file must be owner-only (0700), with no group or other bits.
        EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
        EXPECT_EQ(fs::status(installer.Path()).permissions() & fs::perms::all, fs::perms::owner_all);
        platform::ChildProcess child;
        ASSERT_TRUE(installer.Start({ "/S" }, child));
        EXPECT_EQ(child.Wait(), 0);
    }
    EXPECT_EQ(ReadFile(Report()), "new /S\n");
    // The folder is gone once the object is destroyed at the end of the block.
    EXPECT_FALSE(fs::exists(folder)) << "the folder goes with the installer object";
}

TEST_F(VerifiedInstallerTest, EachFaultIsRefusedAndNothingRuns)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* path;
        InstallerResult result;
    };
    const std::string otherPem = "-----BEGIN PUBLIC KEY-----\n"
                                 "MCowBQYDK2VwAyEAGb9ECWmEzf6FQbrBZ9w7lshQhqowtrbLDFw4rXAxZuE=\n"
                                 "-----END PUBLIC KEY-----\n";
    // Each case sets up one fault and names the refusal it must produce.
    const Case cases[] = {
        { "tampered after signing", [&] { ASSERT_TRUE(m_publisher.Tamper("setup.exe", Script("evil"))); },
            kUpdate, InstallerResult::SIGNATURE_REFUSED },
        { "another publisher's key beside the program",
            [&] { m_sandbox.WriteFile("program/publisher.pem", otherPem); }, kUpdate,
            InstallerResult::SIGNATURE_REFUSED },
        { "no publisher key", [&] { fs::remove(m_sandbox.Path("program/publisher.pem")); }, kUpdate,
            InstallerResult::NO_PUBLISHER_KEY },
        { "the control package offered as the update", [] {}, kControl, InstallerResult::OTHER_PROGRAM },
        { "an older signed installer offered as newer",
            [&] { ASSERT_TRUE(m_publisher.Publish("setup.exe", Script("old"), "Corvane", "0.9.0")); },
            kUpdate, InstallerResult::VERSION_REFUSED },
        { "the running version again",
            [&] { ASSERT_TRUE(m_publisher.Publish("setup.exe", Script("same"), "Corvane", "1.0.0")); },
            kUpdate, InstallerResult::VERSION_REFUSED },
        { "a signed installer with the manifest of another",
            [&] {
                // The installer is signed, but its manifest describes a different script, so its
                // hash does not match.
                ASSERT_TRUE(m_publisher.PublishWithManifestOf(
                    "setup.exe", Script("other"), Script("described"), "Corvane", "1.1.10"));
            },
            kUpdate, InstallerResult::HASH_MISMATCH },
        { "no manifest",
            [&] {
                // A missing manifest is a manifest refusal, not a download failure.
                m_service.SetFault(std::string(kUpdate) + ".manifest", { { "status", "404" } });
            },
            kUpdate, InstallerResult::MANIFEST_REFUSED },
        { "a manifest changed after signing",
            [&] {
                ASSERT_TRUE(m_publisher.Publish("setup.exe", Script("new"), "Corvane", "1.1.10"));
                ASSERT_TRUE(
                    m_publisher.Tamper("setup.exe.manifest", R"({"program":"Corvane","version":"9.9"})"));
            },
            kUpdate, InstallerResult::MANIFEST_REFUSED },
        { "no signature",
            [&] {
                m_service.SetFault(std::string(kUpdate) + ".sig", { { "status", "404" } });
            },
            kUpdate, InstallerResult::SIGNATURE_REFUSED },
        { "no installer",
            [&] {
                m_service.SetFault(kUpdate, { { "status", "404" } });
            },
            kUpdate, InstallerResult::DOWNLOAD_FAILED },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The good state is rebuilt each pass (installer republished, key restored, faults
        // cleared), so one case's fault never leaks into the next.
        ASSERT_TRUE(m_publisher.Publish("setup.exe", Script("new"), "Corvane", "1.1.10"));
        m_sandbox.WriteFile("program/publisher.pem", ReadFile(m_sandbox.Path("ca/publisher/publisher.pem")));
        m_service.ClearFaults();
        c.arrange();
        VerifiedInstaller installer(m_client.Timeouts());
        EXPECT_EQ(installer.Fetch(Url(c.path), "setup", UpdateOf("1.0.0")), c.result);
        // A refused installer reports not verified, both start calls fail, and the child is never
        // started.
        EXPECT_FALSE(installer.Verified());
        platform::ChildProcess child;
        EXPECT_FALSE(installer.Start({ "/S" }, child));
        EXPECT_FALSE(installer.StartPassing("/bin/true", {}, child));
        EXPECT_FALSE(child.IsStarted());
        // InstallerRefusal gives an empty text only for a failed download, and a reason for every
        // other refusal.
        EXPECT_EQ(
            std::string(InstallerRefusal(c.result)).empty(), c.result == InstallerResult::DOWNLOAD_FAILED);
    }
    // The absence of a report file proves none of the refused scripts ran, including the tampered
    // "evil" one.
    EXPECT_FALSE(platform::FileExists(Report())) << "no refused installer ran";
}

TEST_F(VerifiedInstallerTest, AFileSwappedAfterVerificationIsNotWhatRuns)
{
    ASSERT_TRUE(m_publisher.Publish("setup.exe", Script("verified"), "Corvane", "1.1.10"));
    VerifiedInstaller installer(m_client.Timeouts());
    ASSERT_EQ(installer.Fetch(Url(kUpdate), "setup", UpdateOf("1.0.0")), InstallerResult::VERIFIED);
    const std::string swapped = installer.Path() + ".swap";
    // The swap file is written beside the installer and renamed over its path, replacing the
    // checked file on disk.
    ASSERT_TRUE(platform::ReplaceFileAtomically(swapped, Script("swapped"), 0755));
    fs::rename(swapped, installer.Path());

    platform::ChildProcess child;
    // The report still says "verified", so Start runs the checked bytes, not whatever now sits at
    // Path().
    ASSERT_TRUE(installer.Start({ "/S" }, child));
    EXPECT_EQ(child.Wait(), 0);
    EXPECT_EQ(ReadFile(Report()), "verified /S\n");

    // A program the installer is passed to reads the checked bytes too.
    const std::string copy = m_sandbox.Path("copy");
    platform::ChildProcess reader;
    // PassedPath is what a passed-to program receives, and reading it yields the verified script,
    // not the swapped one.
    ASSERT_TRUE(installer.StartPassing("/bin/cp", { installer.PassedPath(), copy }, reader));
    EXPECT_EQ(reader.Wait(), 0);
    EXPECT_EQ(ReadFile(copy), Script("verified"));
}

TEST(InstallerManifestTest, ManifestsAreReadStrictly)
{
    // A valid hash is 64 hex characters.
    const std::string hash(64, 'a');
    struct Case {
        std::string text;
        bool parses;
    };
    // Uppercase hex parses, and the check below that sha256 equals the lowercase hash shows it is
    // stored lowercased. A missing hash, an empty program name, 63 characters, a non-hex 'g', an
    // array, or invalid JSON are each refused.
    const Case cases[] = {
        { R"({"program":"Corvane","version":"1.1.10","sha256":")" + hash + R"("})", true },
        { R"({"program":"Corvane","version":"1.1.10","sha256":")" + std::string(64, 'A') + R"("})", true },
        { R"({"program":"Corvane","version":"1.1.10"})", false },
        { R"({"program":"","version":"1.1.10","sha256":")" + hash + R"("})", false },
        { R"({"program":"Corvane","version":"1.1.10","sha256":")" + hash.substr(1) + R"("})", false },
        { R"({"program":"Corvane","version":"1.1.10","sha256":")" + std::string(64, 'g') + R"("})", false },
        { R"(["Corvane","1.1.10"])", false },
        { "not json", false },
    };
    for (const Case& c : cases) {
        const std::optional<InstallerManifest> manifest = ParseInstallerManifest(c.text);
        EXPECT_EQ(manifest.has_value(), c.parses) << c.text;
        if (manifest) {
            EXPECT_EQ(manifest->program, "Corvane");
            EXPECT_EQ(manifest->sha256, hash);
        }
    }
}

} // namespace
