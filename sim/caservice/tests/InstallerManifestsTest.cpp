// Each served installer comes with a manifest signed by the publisher key that names its program, its version
// (the one the version check offers) and the hash of the served bytes.
#include "sim/caservice/tests/ServiceThread.h"

#include "crypto/Hex.h"
#include "crypto/Sha256.h"
#include "net/InstallerManifest.h"
#include "net/InstallerSignature.h"
#include "platform/FileIo.h"
#include "platform/testsupport/Sandbox.h"
#include "sim/caservice/DemoInstallers.h"
#include "sim/caservice/testsupport/InstallerPublisher.h"

using namespace caservice;
using namespace caservice::tests;

namespace {

// The service runs over seeded data inside the sandbox. SetUp ends each test at once when the
// service failed to start, and prints the service's error.
class InstallerManifestsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_service.Running()) << m_service.Error(); }

    // A missing or non-200 answer is recorded as a failure, but a body is still returned (empty
    // when there is no answer). The test then goes on and fails at its own checks.
    std::string Get(const std::string& path)
    {
        auto answer = m_service.Client().Get(path.c_str());
        EXPECT_TRUE(answer && answer->status == 200) << path;
        return answer ? answer->body : std::string();
    }

    std::string PublisherPem()
    {
        // Reads the key straight from the data folder, not over HTTP. It is an empty string when
        // the file is missing.
        return platform::ReadWholeFile(m_sandbox.Path("data/publisher/publisher.pem")).value_or("");
    }

    // The manifest served beside `path`, if its signature is the publisher's.
    std::optional<net::InstallerManifest> SignedManifest(const std::string& path)
    {
        // The manifest is verified as raw bytes before it is parsed, so a manifest without the
        // publisher's signature never reaches the parser.
        const std::string text = Get(path + ".manifest");
        if (net::VerifySignature(text, Get(path + ".manifest.sig"), PublisherPem())
            != net::SignatureCheck::VALID)
            return std::nullopt;
        return net::ParseInstallerManifest(text);
    }

    static std::string Sha256Hex(const std::string& bytes)
    {
        // Sha256Of yields an optional, so a failed hash encodes an empty string. The digest is
        // lowercase hex, the form compared against manifest->sha256.
        return crypto::HexEncode(crypto::Sha256Of(bytes).value_or(""), crypto::HexCase::LOWER);
    }

    platform::testsupport::Sandbox m_sandbox;
    // Declared after m_sandbox, so the sandbox exists when the service opens its data. Members are
    // destroyed in reverse order, so the service stops before the sandbox goes.
    ServiceThread m_service { m_sandbox.Path("data"), true };
};

TEST_F(InstallerManifestsTest, EveryDemoInstallerHasItsSignedManifest)
{
    struct Case {
        const char* path;
        const char* program;
        const char* version;
        const char* ocxType; // the version check that offers it, or none
    };
    // The browser installer has no ocxType, so no version check is asked for it.
    const Case cases[] = {
        { "/corvane/uploadFile/setup.exe", kUpdateProgram, kUpdateVersion, "1" },
        { "/corvane/uploadFile/NorvaleControl.exe", kControlProgram, kControlVersion, "2" },
        { "/corvane/uploadFile/ChromeStandalone_V42.0.2311.135.exe", kBrowserProgram, kBrowserVersion,
            nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string installer = Get(c.path);
        EXPECT_EQ(net::VerifySignature(installer, Get(std::string(c.path) + ".sig"), PublisherPem()),
            net::SignatureCheck::VALID);
        const std::optional<net::InstallerManifest> manifest = SignedManifest(c.path);
        ASSERT_TRUE(manifest);
        EXPECT_EQ(manifest->program, c.program);
        EXPECT_EQ(manifest->version, c.version);
        EXPECT_EQ(manifest->sha256, Sha256Hex(installer));
        if (c.ocxType) {
            // ocxType "1" asks with ocxName CERTCLIENT and any other type asks with OCX. For
            // example, case "2" requests ocxName=OCX&...&ocxType=2. The offered version must equal
            // the manifest's, and the offered URL must contain the served path.
            const Json::Value offered
                = m_service.GetJson(std::string("/corvane/ocxJson/ocxVersionCheck.action?ocxName=")
                    + (c.ocxType[0] == '1' ? "CERTCLIENT" : "OCX")
                    + "&sysEvn=ALL&bowserEvn=ALL&ocxType=" + c.ocxType);
            EXPECT_EQ(offered["ocxVersion"].asString(), c.version);
            EXPECT_NE(offered["ocxUrl"].asString().find(c.path), std::string::npos);
        }
    }
}

TEST_F(InstallerManifestsTest, PublishedAndTamperedInstallersAreServedAtOnce)
{
    const std::string path = "/corvane/uploadFile/setup.exe";
    // The publisher writes into the same data folder the running service serves from, so the
    // checks below show that new files are served without a restart.
    const testsupport::InstallerPublisher publisher(m_sandbox.Path("data"));
    ASSERT_TRUE(publisher.Publish("setup.exe", "#!/bin/sh\nexit 0\n", "Corvane", "2.0.0"));
    std::optional<net::InstallerManifest> manifest = SignedManifest(path);
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->version, "2.0.0");
    EXPECT_EQ(manifest->sha256, Sha256Hex(Get(path)));

    // The installer is served with one body while its manifest describes another. The installer
    // signature is valid for "served", so only comparing the manifest's hash with the downloaded
    // bytes exposes the difference.
    ASSERT_TRUE(publisher.PublishWithManifestOf("setup.exe", "served", "described", "Corvane", "2.0.1"));
    EXPECT_EQ(Get(path), "served");
    EXPECT_EQ(net::VerifySignature("served", Get(path + ".sig"), PublisherPem()), net::SignatureCheck::VALID);
    manifest = SignedManifest(path);
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->sha256, Sha256Hex("described"));

    // Tamper changes the served bytes but leaves the old signature, so verification reports
    // MISMATCH rather than VALID.
    ASSERT_TRUE(publisher.Tamper("setup.exe", "tampered"));
    EXPECT_EQ(
        net::VerifySignature("tampered", Get(path + ".sig"), PublisherPem()), net::SignatureCheck::MISMATCH);
}

} // namespace
