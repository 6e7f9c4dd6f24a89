// The five voucher requests, and the login and voucher pages' logic, against the caservice stand-in.
#include "net/tests/ServiceFixture.h"

#include "voucher/AuthenticatedTaxpayer.h"
#include "voucher/ConfiguredVoucherService.h"
#include "voucher/FixedField.h"
#include "voucher/PrintReport.h"
#include "voucher/TaxpayerLogin.h"
#include "voucher/VoucherClient.h"
#include "voucher/VoucherPage.h"

#include "config/BuiltinSettings.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace voucher {
namespace {

constexpr const char* kTaxpayer = "91320100MA1XDEMO01";
const std::string kPassword(setting::kVoucherPassword.defaultValue);

class VoucherClientTest : public net::tests::ServiceFixture {
protected:
    // The current year and month as "YYYYMM", for example 202601. Queries cover days 01 to 30 of
    // that month.
    std::string CurrentPeriod() const
    {
        const platform::LocalTime now = platform::NowLocal();
        char text[16];
        std::snprintf(text, sizeof text, "%04d%02d", now.year, now.month);
        return text;
    }

    // Starts from a zeroed query, so unset fields are empty. Print type "00" is used for listing.
    VoucherQuery Query(const std::string& identity) const
    {
        VoucherQuery query {};
        SetField(query.identity, identity);
        SetField(query.startTime, CurrentPeriod() + "01");
        SetField(query.endTime, CurrentPeriod() + "30");
        SetField(query.printType, "00");
        return query;
    }

    void ListFault(const std::string& mode, const std::string& times = "1")
    {
        ASSERT_EQ(
            m_service.AdminPost("/admin/voucher/listfault", { { "mode", mode }, { "times", times } }), 200);
    }

    std::string SentCode(const std::string& mobile)
    {
        return m_service.AdminGetJson("/admin/voucher/codes", { { "mobile", mobile } })[0]["code"].asString();
    }

    VoucherClient m_voucher { m_client };
    std::unique_ptr<VoucherTable> m_table = std::make_unique<VoucherTable>();
};

// Any readable answer returns 0, and the verdict sits in result: "0" for an unknown taxpayer and
// "9" for a wrong password, both with no company name. The number and password travel in the query
// string.
TEST_F(VoucherClientTest, ContactsOfATaxpayer)
{
    TaxpayerContacts contacts {};
    EXPECT_EQ(m_voucher.GetEPMessage(kTaxpayer, kPassword, &contacts), 0);
    EXPECT_EQ(FieldText(contacts.result), "1");
    EXPECT_EQ(FieldText(contacts.compName), "Norvale示范科技有限公司");
    EXPECT_EQ(FieldText(contacts.mobile[TaxpayerContacts::LEGAL_PERSON]), "13900000001");
    EXPECT_EQ(FieldText(contacts.mobile[TaxpayerContacts::TAX_FILER]), "13900000002");
    EXPECT_EQ(FieldText(contacts.mobile[TaxpayerContacts::FINANCE_MANAGER]), "13900000003");
    EXPECT_EQ(Requests(m_config.userInfoURL)[0]["target"].asString(),
        m_config.userInfoURL + "?nsrsbh=" + kTaxpayer + "&password=" + kPassword);

    const struct {
        const char* nsrsbh;
        const char* password;
        const char* result;
    } cases[] = {
        { "91320100NOBODY", kPassword.c_str(), "0" },
        { kTaxpayer, "wrong", "9" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nsrsbh);
        TaxpayerContacts other {};
        EXPECT_EQ(m_voucher.GetEPMessage(c.nsrsbh, c.password, &other), 0);
        EXPECT_EQ(FieldText(other.result), c.result);
        EXPECT_EQ(FieldText(other.compName), "");
    }
}

// A 500 status gives -1. A body that is not JSON still gives 0 with an empty result, and a numeric
// result of 2 reads as "2".
TEST_F(VoucherClientTest, ContactsWithoutAReadableAnswer)
{
    TaxpayerContacts contacts {};
    m_service.SetFault(m_config.userInfoURL, { { "status", "500" }, { "times", "1" } });
    EXPECT_EQ(m_voucher.GetEPMessage(kTaxpayer, kPassword, &contacts), -1);
    ReplyOnce(m_config.userInfoURL, "<html>busy</html>");
    EXPECT_EQ(m_voucher.GetEPMessage(kTaxpayer, kPassword, &contacts), 0);
    EXPECT_EQ(FieldText(contacts.result), "");
    ReplyOnce(m_config.userInfoURL, R"({"result":2})");
    EXPECT_EQ(m_voucher.GetEPMessage(kTaxpayer, kPassword, &contacts), 0);
    EXPECT_EQ(FieldText(contacts.result), "2");
}

TEST_F(VoucherClientTest, RefusalsSendNothing)
{
    TaxpayerContacts contacts {};
    VoucherQuery query = Query(kTaxpayer);
    EXPECT_EQ(m_voucher.GetMessageCode("1390000000"), -1);
    EXPECT_EQ(m_voucher.GetMessageCode("139000000022"), -1);
    EXPECT_EQ(m_voucher.GetMessageCode(""), -1);
    EXPECT_EQ(m_voucher.AuthIdentity("", "13900000002", "123456"), -1);
    EXPECT_EQ(m_voucher.AuthIdentity(kTaxpayer, "13900000002", ""), -1);
    EXPECT_EQ(m_voucher.GetEPMessage("", kPassword, &contacts), -1);
    EXPECT_EQ(m_voucher.GetEPMessage(kTaxpayer, kPassword, nullptr), -1);
    EXPECT_EQ(m_voucher.GetTailMessage(nullptr, m_table.get()), -1);
    EXPECT_EQ(m_voucher.GetTailMessage(&query, nullptr), -1);
    EXPECT_EQ(m_voucher.PrintResult(kTaxpayer, "04", ""), -1);
    EXPECT_EQ(m_voucher.PrintResult("", "04", "T1"), -1);
    EXPECT_EQ(Requests("").size(), 0u);
}

// A code goes only to a known contact's mobile (1), and an unknown mobile answers 0. A wrong code
// or another taxpayer answers 0, and the sent code answers 1.
TEST_F(VoucherClientTest, SmsCodeAndIdentityCheck)
{
    EXPECT_EQ(m_voucher.GetMessageCode("13900000002"), 1);
    EXPECT_EQ(m_voucher.GetMessageCode("13955555555"), 0); // nobody's contact
    const std::string code = SentCode("13900000002");
    ASSERT_EQ(code.size(), 6u);

    // Picks a six-digit code sure to differ from the one sent.
    EXPECT_EQ(m_voucher.AuthIdentity(kTaxpayer, "13900000002", code == "000000" ? "111111" : "000000"), 0);
    EXPECT_EQ(m_voucher.AuthIdentity("91320200MA1XDEMO02", "13900000002", code), 0);
    EXPECT_EQ(m_voucher.AuthIdentity(kTaxpayer, "13900000002", code), 1);

    // The third identity request, the accepted one, carries the fields in order and then a random
    // number between 0 and 32767.
    const std::string target = Requests(m_config.userAuthURL)[2]["target"].asString();
    const std::string prefix = m_config.userAuthURL + "?identity=" + kTaxpayer
        + "&mobile=13900000002&password=" + code + "&random=";
    ASSERT_EQ(target.rfind(prefix, 0), 0u) << target;
    const int random = std::atoi(target.c_str() + prefix.size());
    EXPECT_GE(random, 0);
    EXPECT_LE(random, 32767);

    // A non-JSON answer to the code request gives -1, while an identity answer without result
    // gives 0.
    m_service.SetFault(m_config.msgCodeURL, { { "notjson", "1" }, { "times", "1" } });
    EXPECT_EQ(m_voucher.GetMessageCode("13900000002"), -1);
    ReplyOnce(m_config.userAuthURL, R"({"other":"1"})");
    EXPECT_EQ(m_voucher.AuthIdentity(kTaxpayer, "13900000002", code), 0);
}

// Two records come back for the period. JKSJ keeps its backslashes here, and the page later shows
// them as slashes. An unknown taxpayer answers 0 with count 0.
TEST_F(VoucherClientTest, VoucherListOfAPeriod)
{
    const VoucherQuery query = Query(kTaxpayer);
    EXPECT_EQ(m_voucher.GetTailMessage(&query, m_table.get()), 0);
    ASSERT_EQ(m_table->count, 2);
    const VoucherRecord& first = m_table->records[0];
    EXPECT_EQ(FieldText(first.NSRSBH), kTaxpayer);
    EXPECT_EQ(FieldText(first.NSRMC), "Norvale示范科技有限公司");
    EXPECT_EQ(FieldText(first.SSSQ_Q), CurrentPeriod() + "01");
    EXPECT_NE(FieldText(first.JKSJ).find('\\'), std::string_view::npos);
    const std::string target = Requests(m_config.contentURL)[0]["target"].asString();
    EXPECT_EQ(target.rfind(m_config.contentURL + "?identity=" + kTaxpayer + "&startTime=" + CurrentPeriod()
                      + "01&endTime=" + CurrentPeriod() + "30&printType=00&random=",
                  0),
        0u)
        << target;

    const VoucherQuery nobody = Query("91320100NOBODY");
    EXPECT_EQ(m_voucher.GetTailMessage(&nobody, m_table.get()), 0);
    EXPECT_EQ(m_table->count, 0);
}

// The count is set to 55 before each call to show that every call resets it. Odd-length hex gives
// -1 and 0 records, a missing SPXXS gives 0, too many records stop at 100, and an incomplete
// record ends the reading after one record.
TEST_F(VoucherClientTest, VoucherListFaults)
{
    const VoucherQuery query = Query(kTaxpayer);
    const struct {
        const char* mode;
        int result;
        int count;
    } cases[] = {
        { "oddhex", -1, 0 },
        { "nospxxs", 0, 0 },
        { "many", 0, 100 },
        { "nobz", 0, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ListFault(c.mode);
        m_table->count = 55;
        EXPECT_EQ(m_voucher.GetTailMessage(&query, m_table.get()), c.result);
        EXPECT_EQ(m_table->count, c.count);
    }

    // A 500 status, a non-JSON body, or a result that is missing, empty or not a string all give
    // -1.
    m_service.SetFault(m_config.contentURL, { { "status", "500" }, { "times", "1" } });
    EXPECT_EQ(m_voucher.GetTailMessage(&query, m_table.get()), -1);
    for (const char* body : { "not json", R"({"other":"1"})", R"({"result":""})", R"({"result":["A0"]})" }) {
        SCOPED_TRACE(body);
        ReplyOnce(m_config.contentURL, body);
        EXPECT_EQ(m_voucher.GetTailMessage(&query, m_table.get()), -1);
    }
}

TEST_F(VoucherClientTest, PrintReport)
{
    EXPECT_EQ(m_voucher.PrintResult(kTaxpayer, "04", "T1,T2"), 1);
    const Json::Value reports = m_service.AdminGetJson("/admin/voucher/reports");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["taxNo"].asString(), "T1,T2");
    EXPECT_EQ(reports[0]["printType"].asString(), "04");
    m_service.SetFault(m_config.resultURL, { { "status", "404" }, { "times", "1" } });
    EXPECT_EQ(m_voucher.PrintResult(kTaxpayer, "04", "T1"), -1);
}

// The full run: an unknown number gets the check message, and the known one lists the filer mobile
// 13900000002 first. The sent code authenticates and publishes the company name.
TEST_F(VoucherClientTest, LoginQueryAndReportFromStartToEnd)
{
    TaxpayerLogin login(m_voucher);
    EXPECT_EQ(
        login.Confirm("91320100NOBODY", false), "获取登录人信息失败，请核对纳税人识别号输入是否正确后重试！");
    ASSERT_EQ(login.Confirm(kTaxpayer, false), "");
    EXPECT_EQ(login.Entries()[0], "139****0002 报税人号码");
    EXPECT_EQ(login.GetCode(0), "验证码获取成功！");
    EXPECT_EQ(login.Authenticate(0, SentCode("13900000002"), false), "");
    EXPECT_EQ(AuthenticatedCompanyName(), "Norvale示范科技有限公司");

    ASSERT_EQ(m_service.AdminPost("/admin/voucher/records",
                  { { "nsrsbh", kTaxpayer }, { "period", CurrentPeriod() }, { "count", "5" },
                      { "JKSJ", "2015\\07\\15" } }),
        200);
    ListFault("oddhex");
    std::vector<std::string> statuses;
    // The page gets the client, the clock, a wait that returns at once, and a callback that
    // records each status text.
    VoucherPage page(
        m_voucher, [] { return platform::NowLocal(); }, [](std::chrono::milliseconds) {},
        [&] { statuses.push_back(page.StatusText()); });
    // The five added records make seven. The first list answer is spoiled, so the page queries a
    // second time, as its second status shows.
    ASSERT_TRUE(page.RunQuery(0, true));
    EXPECT_EQ(statuses[1], "正在进行第 2 次查询，请稍等...");
    ASSERT_EQ(page.Table().count, 7);
    EXPECT_EQ(page.Rows()[6][5], "2015/07/15");

    // Seven tickets are reported as a batch of five (four commas) and a batch of the last two.
    ASSERT_TRUE(SendPrintReport(m_voucher, AuthenticatedTaxpayerNumber(), page.Table()));
    const Json::Value reports = m_service.AdminGetJson("/admin/voucher/reports");
    ASSERT_EQ(reports.size(), 2u);
    const std::string firstBatch = reports[0]["taxNo"].asString();
    EXPECT_EQ(std::count(firstBatch.begin(), firstBatch.end(), ','), 4);
    EXPECT_EQ(reports[1]["taxNo"].asString(),
        std::string(FieldText(page.Table().records[5].SPHM)) + ","
            + std::string(FieldText(page.Table().records[6].SPHM)));
}

TEST_F(VoucherClientTest, TheAccessPasswordComesFromTheSettings)
{
    m_sandbox.WriteFile("program/config.ini",
        "[Param]\r\nserverName=127.0.0.1\r\nserverPort=" + std::to_string(m_service.Port())
            + "\r\n[Settings]\r\nVoucherPassword=changed\r\n");
    TaxpayerLogin login(m_voucher);
    EXPECT_EQ(login.Confirm(kTaxpayer, false), "服务器返回信息失败，请稍后重试！");
    EXPECT_NE(
        Requests(m_config.userInfoURL)[0]["target"].asString().find("password=changed"), std::string::npos);
}

// ConfiguredVoucherService reads config.ini at each request. After the five requests, a port with
// no listener gives -1 and logs nothing, and restoring the file brings the sixth request through.
TEST_F(VoucherClientTest, TheConfiguredServiceFollowsConfigIni)
{
    ConfiguredVoucherService configured;
    EXPECT_EQ(configured.GetMessageCode("13900000002"), 1);
    TaxpayerContacts contacts {};
    EXPECT_EQ(configured.GetEPMessage(kTaxpayer, kPassword, &contacts), 0);
    EXPECT_EQ(FieldText(contacts.result), "1");
    const VoucherQuery query = Query(kTaxpayer);
    EXPECT_EQ(configured.GetTailMessage(&query, m_table.get()), 0);
    EXPECT_EQ(m_table->count, 2);
    EXPECT_EQ(configured.AuthIdentity(kTaxpayer, "13900000002", SentCode("13900000002")), 1);
    EXPECT_EQ(configured.PrintResult(kTaxpayer, "04", "T1"), 1);
    EXPECT_EQ(Requests("").size(), 5u);

    // A changed config.ini takes effect at the next request: first a port where nothing listens.
    const std::string config = ReadFile(m_sandbox.Path("program/config.ini"));
    m_sandbox.WriteFile("program/config.ini", "[Param]\r\nserverName=127.0.0.1\r\nserverPort=1\r\n");
    EXPECT_EQ(configured.GetMessageCode("13900000003"), -1);
    m_sandbox.WriteFile("program/config.ini", config);
    EXPECT_EQ(configured.GetMessageCode("13900000003"), 1);
    EXPECT_EQ(Requests("").size(), 6u);
}

} // namespace
} // namespace voucher
