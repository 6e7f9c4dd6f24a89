// The certificate download end to end: the stand-in's certificate endpoint issues the sets.
#include "FakeControl.h"
#include "certs/CAControl.h"
#include "certs/CertCoding.h"
#include "certs/CertDownload.h"
#include "certs/CertFacade.h"
#include "certs/CertFolders.h"
#include "certs/InstalledControl.h"

#include "net/tests/ServiceFixture.h"
#include "platform/com/ServerLibrary.h"

#include <gtest/gtest.h>

namespace certs {
namespace {

// This download code is registered with every holder made by Holder, and Download sends it unless
// another code is given.
constexpr const char* kDownCode = "Dl2026x";

class CertDownloadServiceTest : public net::tests::ServiceFixture {
protected:
    void SetUp() override
    {
        ServiceFixture::SetUp();
        // The configured download path must be the service's certificate endpoint. Otherwise every
        // download would miss it and the code table would be meaningless.
        ASSERT_EQ(m_config.certdown, "/corvane/certif/getCert.action");
        MakeCertFolders();
    }
    // Registers a holder with the service's admin endpoint so that a download for that tax number
    // and kDownCode is issued.
    void Holder(const std::string& taxId, const std::string& name)
    {
        ASSERT_EQ(m_service.AdminPost("/admin/certificates",
                      { { "identity", taxId }, { "name", name }, { "downCode", kDownCode } }),
            200);
    }
    // Makes the service misbehave in the named way for that tax number. file picks the archive
    // entry that a kind such as "missing" acts on.
    void Fault(const std::string& taxId, const std::string& kind, const std::string& file = "EncPriKey.key")
    {
        ASSERT_EQ(m_service.AdminPost("/admin/certificates/fault",
                      { { "identity", taxId }, { "kind", kind }, { "file", file } }),
            200);
    }
    int Download(CertFacade& facade, const std::string& taxId, const std::string& downCode = kDownCode)
    {
        // The typed check code "1234" matches the displayed "  1 2 3 4" once its spaces are
        // removed, so the input checks always pass here.
        return downloadCert(m_client, facade, { taxId, downCode, "1234", "  1 2 3 4" });
    }

    test::FakeControl control;
    CertList list;
    CertFacade facade { &control, list };
};

TEST_F(CertDownloadServiceTest, CodeTable)
{
    struct Case {
        const char* name;
        const char* fault; // nullptr: none
        const char* file;
        int code;
    };
    // Expected results: a service reply with resultCode 0 gives -4; a damaged archive or one
    // lacking SignCert.cer gives -7; lower-case entry names still import.
    const Case cases[] = {
        { "issued set", nullptr, nullptr, 0 },
        { "resultCode 0", "code0", nullptr, -4 },
        { "corrupt archive", "corrupt", nullptr, -7 },
        { "archive missing a file", "missing", "SignCert.cer", -7 },
        { "entry names in lower case", "lowercase", nullptr, 0 },
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets its own tax number (TAB1 to TAB5) so that one case's fault cannot affect
        // another.
        const std::string taxId = "9135010000TAB" + std::to_string(++n);
        Holder(taxId, "代码表测试公司");
        if (c.fault)
            Fault(taxId, c.fault, c.file ? c.file : "EncPriKey.key");
        EXPECT_EQ(Download(facade, taxId), c.code) << c.name;
    }
    Holder("91350100WRONGCODE", "下载码测试");
    // Both a wrong download code and an unknown tax number collapse to -4, whatever code the
    // service returned.
    EXPECT_EQ(Download(facade, "91350100WRONGCODE", "other"), -4) << "wrong download code (service code 3)";
    EXPECT_EQ(Download(facade, "91350100UNKNOWN"), -4)
        << "no certificate for the tax number (service code 2)";
}

TEST_F(CertDownloadServiceTest, LongKeysAreCutAndAFullListRefuses)
{
    Holder("91350100LONGKEYS", "长密钥公司");
    Fault("91350100LONGKEYS", "longkeys");
    ASSERT_EQ(Download(facade, "91350100LONGKEYS"), 0);
    ASSERT_EQ(control.calls.size(), 1u);
    // ImportCertbyID(tax,1,signCert,signKey,encCert,encKey,pin): the keys are the 4th and 6th arguments.
    std::vector<std::string> args;
    std::string call = control.calls[0];
    // Drops "ImportCertbyID(" and the final ")". The loop then splits on commas: comma is clamped
    // to the end for the last argument, and pos <= size keeps an empty last argument.
    call = call.substr(call.find('(') + 1, call.size() - call.find('(') - 2);
    for (std::size_t pos = 0, comma; pos <= call.size(); pos = comma + 1) {
        comma = std::min(call.find(',', pos), call.size());
        args.push_back(call.substr(pos, comma - pos));
    }
    ASSERT_EQ(args.size(), 7u);
    for (std::size_t key : { 3u, 5u }) {
        std::size_t size = 0;
        // With a null output buffer, Base64Decode only reports the decoded size. 2048 shows each
        // longer key was cut before import.
        Base64Decode(args[key].data(), args[key].size(), nullptr, &size);
        EXPECT_EQ(size, 2048u) << "key argument " << key;
    }

    // 512 listed entries make the list full, so the next download stops with -9.
    for (int i = 0; i < 512; ++i) {
        Cert cert;
        cert.taxId = "L" + std::to_string(i);
        list.PushBack(cert);
    }
    Holder("91350100FULLLIST", "满额公司");
    EXPECT_EQ(Download(facade, "91350100FULLLIST"), -9);
}

TEST_F(CertDownloadServiceTest, IssuedSetImportsIntoTheControlStandIn)
{
    com::RegistrationRequest request;
    // The library path is derived from the running program's own folder. Registration must finish
    // before CAControl::Create.
    request.path = platform::JoinPath(platform::DirName(platform::ProgramPath()), "libCAControl.so");
    ASSERT_EQ(com::RunRegistration(request).stage, com::RegistrationStage::DONE);
    CAControl client = CAControl::Create();
    ASSERT_TRUE(client.IsInstalled());
    InstalledControl port(client);
    CertList installed;
    CertFacade realFacade(&port, installed);

    Holder("91350100ENDTOEND1", "端到端测试有限公司");
    ASSERT_EQ(Download(realFacade, "91350100ENDTOEND1"), 0);
    // The downloaded archive is kept in DownCertDir under a file named by the tax number.
    EXPECT_TRUE(platform::FileExists(platform::JoinPath(DownCertDir(), "91350100ENDTOEND1")));
    realFacade.loadFileCerts();
    Cert cert;
    ASSERT_EQ(realFacade.getCertAt(0, cert), 0);
    EXPECT_EQ(cert.taxId, "91350100ENDTOEND1");
    EXPECT_EQ(cert.companyName, "端到端测试有限公司");
}

} // namespace
} // namespace certs
