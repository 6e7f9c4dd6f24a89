// The voucher service of the stand-in over loopback; the voucher list is deciphered here with OpenSSL.
#include "sim/caservice/testsupport/CaServiceProcess.h"

#include "config/BuiltinSettings.h"
#include "platform/Clock.h"
#include "platform/testsupport/Sandbox.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <json/reader.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kList = "/corvane/printvoucher/getTailMessage.action";
constexpr const char* kTaxpayer = "91320100MA1XDEMO01";

// hex -> DES-ECB with "QW&VB-MX" -> Base64, straight on OpenSSL.
std::string Decipher(const std::string& hex)
{
    // DES is in OpenSSL 3's legacy provider. Loading any provider by hand turns off the implicit
    // default one, so the default provider is loaded as well.
    OSSL_PROVIDER_load(nullptr, "legacy");
    OSSL_PROVIDER_load(nullptr, "default");
    std::string bytes;
    // Reads pairs of hex digits. A trailing odd character is ignored, so "0a1" gives the single
    // byte 0x0a.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    EVP_CIPHER* des = EVP_CIPHER_fetch(nullptr, "DES-ECB", nullptr);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    const unsigned char key[8] = { 'Q', 'W', '&', 'V', 'B', '-', 'M', 'X' };
    // Decryption never produces more than the input plus one 8-byte DES block.
    std::string base64(bytes.size() + 8, '\0');
    int n1 = 0;
    int n2 = 0;
    auto* out = reinterpret_cast<unsigned char*>(base64.data());
    // ECB takes no IV. Padding is checked in DecryptFinal, and any failed step returns a marker
    // text that makes the XML checks fail visibly.
    const bool ok = des && EVP_DecryptInit_ex2(ctx, des, key, nullptr, nullptr) == 1
        && EVP_DecryptUpdate(ctx, out, &n1, reinterpret_cast<const unsigned char*>(bytes.data()),
               static_cast<int>(bytes.size()))
            == 1
        && EVP_DecryptFinal_ex(ctx, out + n1, &n2) == 1;
    EVP_CIPHER_CTX_free(ctx);
    EVP_CIPHER_free(des);
    if (!ok)
        return "<undecipherable>";
    base64.resize(static_cast<std::size_t>(n1 + n2));
    std::string xml(base64.size(), '\0');
    const int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(xml.data()),
        reinterpret_cast<const unsigned char*>(base64.data()), static_cast<int>(base64.size()));
    // EVP_DecodeBlock returns -1 on bad input, which leaves an empty result. Otherwise it returns
    // three bytes for every four characters, so "QQ==" decodes to "A" and two zero bytes, which
    // the loop below trims.
    xml.resize(length < 0 ? 0 : static_cast<std::size_t>(length));
    while (!xml.empty() && xml.back() == '\0') // EVP_DecodeBlock keeps the padding's zero bytes
        xml.pop_back();
    return xml;
}

std::size_t Occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    // Searching again from at + 1 counts overlapping matches, so "aa" occurs twice in "aaa".
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class VoucherEndpointsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_service.Running()); }

    Json::Value Get(const std::string& target)
    {
        // Each call opens a new client to the child process. A missing answer, a non-200 status
        // and unparsable JSON are each recorded as failures, and a null value is returned when
        // there is no answer.
        httplib::Client client(m_service.Host(), m_service.Port());
        auto result = client.Get(target.c_str());
        Json::Value root;
        EXPECT_TRUE(result && result->status == 200) << target;
        if (!result)
            return root;
        Json::CharReaderBuilder builder;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        std::string errors;
        EXPECT_TRUE(
            reader->parse(result->body.data(), result->body.data() + result->body.size(), &root, &errors));
        return root;
    }

    std::string ListXml()
    {
        const platform::LocalTime now = platform::NowLocal();
        char period[16];
        // The range runs from the 1st to the 30th of the current local month, both as YYYYMMDD.
        std::snprintf(period, sizeof period, "%04d%02d", now.year, now.month);
        const std::string target = std::string(kList) + "?identity=" + kTaxpayer + "&startTime=" + period
            + "01&endTime=" + period + "30&printType=00&random=7";
        // The "result" field carries the enciphered list as hex.
        return Decipher(Get(target)["result"].asString());
    }

    platform::testsupport::Sandbox m_sandbox;
    caservice::testsupport::CaServiceProcess m_service { m_sandbox.Path("ca") };
};

TEST_F(VoucherEndpointsTest, ContactsOfTheDemoTaxpayers)
{
    // The right demo password for a known taxpayer answers "1". An unknown taxpayer answers "2"
    // with an empty password and "0" with the right one.
    const std::string password(setting::kVoucherPassword.defaultValue);
    Json::Value reply
        = Get("/corvane/printvoucher/getEPMessage.action?nsrsbh=91320100MA1XDEMO01&password=" + password);
    EXPECT_EQ(reply["result"].asString(), "1");
    EXPECT_EQ(reply["compName"].asString(), "Norvale示范科技有限公司");
    EXPECT_EQ(reply["taxStaffMobile"].asString(), "13900000002");
    EXPECT_EQ(Get("/corvane/printvoucher/getEPMessage.action?nsrsbh=X&password=")["result"].asString(), "2");
    EXPECT_EQ(
        Get("/corvane/printvoucher/getEPMessage.action?nsrsbh=X&password=" + password)["result"].asString(),
        "0");
}

TEST_F(VoucherEndpointsTest, TheListOfAPeriodIsEncodedAsTheClientDecodesIt)
{
    const std::string xml = ListXml();
    // rfind from position 0 only matches at the start, so the text must begin with the XML
    // declaration.
    EXPECT_EQ(xml.rfind("<?xml", 0), 0u) << xml;
    EXPECT_NE(xml.find("<RESPONSE>"), std::string::npos);
    EXPECT_EQ(Occurrences(xml, "<SPXX>"), 2u);
    // find returns each tag's first occurrence, so this checks the field order within the first
    // entry.
    const std::vector<std::string> order
        = { "<SPHM>", "<NSRSBH>", "<NSRMC>", "<SSSQ_Q>", "<JKSJ>", "<SJJE>", "<BZ>", "<WSZKJSJ>" };
    for (std::size_t i = 1; i < order.size(); ++i)
        EXPECT_LT(xml.find(order[i - 1]), xml.find(order[i])) << order[i];
    EXPECT_EQ(Occurrences(xml, "<WSZKJSJ>"), 2u);
    // A literal backslash followed by "15" must end a JKSJ value.
    EXPECT_NE(xml.find("\\15</JKSJ>"), std::string::npos);
}

TEST_F(VoucherEndpointsTest, ListFaultsForTheClientsTests)
{
    const struct {
        const char* mode;
        const char* part;
        std::size_t count;
    } cases[] = {
        { "nospxxs", "<SPXXS>", 0 },
        { "many", "<SPXX>", 101 },
        { "nobz", "<BZ>", 2 },
    };
    // With times=1 the fault applies to one list only. The first ListXml call sees the fault, and
    // the second sees the normal two entries.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_EQ(
            m_service.AdminPost("/admin/voucher/listfault", { { "mode", c.mode }, { "times", "1" } }), 200);
        EXPECT_EQ(Occurrences(ListXml(), c.part), c.count);
        EXPECT_EQ(Occurrences(ListXml(), "<SPXX>"), 2u) << "the fault applies once";
    }

    // Without times, the fault stays for every request. The hex result then has an odd length,
    // whatever the query's dates.
    ASSERT_EQ(m_service.AdminPost("/admin/voucher/listfault", { { "mode", "oddhex" } }), 200);
    const std::string target = std::string(kList) + "?identity=" + kTaxpayer + "&startTime=20200101";
    EXPECT_EQ(Get(target)["result"].asString().size() % 2, 1u);
    EXPECT_EQ(Get(target)["result"].asString().size() % 2, 1u) << "without times, every request";
    // An unknown fault mode is refused with 400.
    EXPECT_EQ(m_service.AdminPost("/admin/voucher/listfault", { { "mode", "bogus" } }), 400);
}

TEST_F(VoucherEndpointsTest, CodesAreKeptAndCheckOnlyForTheirTaxpayer)
{
    // A registered mobile gets "1" and an unknown one gets "0". Only the registered one leaves a
    // code, which the admin list shows as six digits.
    EXPECT_EQ(
        Get("/corvane/printvoucher/getMessageCode.action?mobile=13900000003")["result"].asString(), "1");
    EXPECT_EQ(
        Get("/corvane/printvoucher/getMessageCode.action?mobile=13800000000")["result"].asString(), "0");
    const Json::Value codes = m_service.AdminGetJson("/admin/voucher/codes");
    ASSERT_EQ(codes.size(), 1u);
    const std::string code = codes[0]["code"].asString();
    EXPECT_EQ(code.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(code.size(), 6u);

    const std::string auth = "/corvane/printvoucher/authIdentity.action?mobile=13900000003&password=" + code;
    // A code passes only together with its own taxpayer's identity.
    EXPECT_EQ(Get(auth + "&identity=91320100MA1XDEMO01&random=1")["result"].asString(), "1");
    EXPECT_EQ(Get(auth + "&identity=91320200MA1XDEMO02&random=1")["result"].asString(), "0");
}

} // namespace
