// The X.509 reader on certificates generated here.
#include "certs/CertReader.h"
#include "TestCerts.h"

#include "platform/FileIo.h"
#include "platform/Paths.h"
#include "platform/testsupport/Sandbox.h"

#include <openssl/asn1.h>
#include <openssl/obj_mac.h>

#include <gtest/gtest.h>

namespace certs {
namespace {

using test::CertSpec;
using test::NameEntry;

class CertReaderTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string path = sandbox.Path(name);
        platform::ReplaceFileAtomically(path, bytes);
        return path;
    }
    platform::testsupport::Sandbox sandbox;
};

TEST_F(CertReaderTest, SizeLimitAndForms)
{
    CertSpec spec;
    spec.subject = test::DefaultSubject("Size Co");
    spec.derSize = 511;
    const std::string der511 = test::MakeCertDer(spec);
    spec.derSize = 512;
    const std::string der512 = test::MakeCertDer(spec);
    ASSERT_EQ(der511.size(), 511u);
    ASSERT_EQ(der512.size(), 512u);

    EXPECT_EQ(getX509(der511), nullptr);
    EXPECT_NE(getX509(der512), nullptr);
    EXPECT_NE(getX509(test::DerToPem(der512)), nullptr) << "PEM: body from MII to the next dash";
    EXPECT_NE(getX509("garbage before the body " + test::Base64(der512)), nullptr) << "body runs to the end";
    EXPECT_EQ(getX509(std::string(600, 'A')), nullptr) << "no MII";
    std::string broken = test::DerToPem(der512);
    broken.replace(broken.find("MII") + 10, 1, "*");
    EXPECT_EQ(getX509(broken), nullptr) << "a decoding error fails";
    EXPECT_EQ(getX509(std::string(1, '\x30') + std::string(600, '\x01')), nullptr)
        << "DER that does not parse";
}

TEST_F(CertReaderTest, TaxNumberExtensionPlace)
{
    struct Case {
        const char* name;
        CertSpec::TaxPlace place;
        int result;
    };
    const Case cases[] = {
        { "later", CertSpec::TaxPlace::LATER, 0 },
        { "first is never examined", CertSpec::TaxPlace::FIRST, -1 },
        { "absent", CertSpec::TaxPlace::NONE, -1 },
    };
    for (const Case& c : cases) {
        CertSpec spec;
        spec.subject = test::DefaultSubject("Tax Co");
        spec.taxPlace = c.place;
        spec.derSize = 600;
        const std::string der = test::MakeCertDer(spec);
        for (const std::string& form : { der, test::DerToPem(der) }) {
            std::string taxId;
            EXPECT_EQ(getCertTaxId(Write("cert.cer", form), taxId), c.result) << c.name;
            EXPECT_EQ(taxId, c.result == 0 ? spec.taxId : "") << c.name;
        }
    }
    std::string taxId;
    EXPECT_EQ(getCertTaxId(sandbox.Path("missing.cer"), taxId), -1);
    EXPECT_EQ(getCertTaxId(Write("empty.cer", ""), taxId), -1);
    EXPECT_EQ(getCertTaxId(Write("short.cer", std::string(100, '0')), taxId), -1);
}

TEST_F(CertReaderTest, CompanyNameByStringType)
{
    struct Case {
        const char* name;
        std::vector<NameEntry> subject;
        int result;
        std::string expected;
    };
    const std::vector<Case> cases {
        { "UTF8String", test::DefaultSubject("北京测试有限公司"), 0, "北京测试有限公司" },
        { "BMPString",
            { { NID_countryName, V_ASN1_PRINTABLESTRING, "CN" },
                { NID_commonName, V_ASN1_BMPSTRING, "上海公司 Ltd" } },
            0, "上海公司 Ltd" },
        { "PrintableString", { { NID_commonName, V_ASN1_PRINTABLESTRING, "Plain Co" } }, 0, "Plain Co" },
        { "last commonName wins",
            { { NID_commonName, V_ASN1_UTF8STRING, "First" },
                { NID_organizationName, V_ASN1_UTF8STRING, "Org" },
                { NID_commonName, V_ASN1_UTF8STRING, "Second" } },
            0, "Second" },
        { "T61String fails even beside a UTF8 commonName",
            { { NID_organizationName, V_ASN1_T61STRING, "T61 Org" },
                { NID_commonName, V_ASN1_UTF8STRING, "Name" } },
            123, "" },
        { "IA5String fails",
            { { NID_commonName, V_ASN1_UTF8STRING, "N" },
                { NID_pkcs9_emailAddress, V_ASN1_IA5STRING, "a@b" } },
            123, "" },
        { "no commonName", { { NID_countryName, V_ASN1_PRINTABLESTRING, "CN" } }, 0, "" },
        { "no entries", {}, 2, "" },
    };
    for (const Case& c : cases) {
        CertSpec spec;
        spec.subject = c.subject;
        spec.derSize = 700;
        const std::string path = Write("name.cer", test::MakeCertDer(spec));
        std::string name;
        std::size_t capacity = 256;
        EXPECT_EQ(getCertCompanyName(path, name, capacity), c.result) << c.name;
        if (c.result == 0) {
            EXPECT_EQ(name, c.expected) << c.name;
            EXPECT_EQ(capacity, c.expected.size()) << c.name;
        }
    }
}

TEST_F(CertReaderTest, CompanyNameCapacity)
{
    CertSpec spec;
    spec.subject = test::DefaultSubject("一二三四五六七八九十一二三四五六七八九十");
    spec.derSize = 700;
    const std::string path = Write("long.cer", test::MakeCertDer(spec));
    std::string name;
    std::size_t capacity = 32;
    EXPECT_EQ(getCertCompanyName(path, name, capacity), 2) << "32 or less fails";
    capacity = 34;
    EXPECT_EQ(getCertCompanyName(path, name, capacity), 0);
    EXPECT_EQ(name, "一二三四五六七八九十一") << "cut to capacity - 1 bytes at a character boundary";
    EXPECT_EQ(capacity, 33u);
    capacity = 256;
    std::string missing;
    EXPECT_EQ(getCertCompanyName(sandbox.Path("none.cer"), missing, capacity), -1);
}

} // namespace
} // namespace certs
