// The taxpayer login page's checks, contact list and messages.
#include "FakeVoucherService.h"

#include "voucher/AuthenticatedTaxpayer.h"
#include "voucher/TaxpayerLogin.h"

#include "config/BuiltinSettings.h"
#include "platform/Paths.h"
#include "platform/testsupport/Sandbox.h"

#include <gtest/gtest.h>

namespace voucher {
namespace {

// Each test points the program directory at the sandbox's "bin", so any config.ini written there
// is what the login reads.
class TaxpayerLoginTest : public testing::Test {
protected:
    void SetUp() override { platform::OverrideProgramDir(sandbox.MakeDir("bin")); }
    void TearDown() override { platform::OverrideProgramDir(""); }

    // A lookup that answers `result` with three contacts in reply order.
    void AnswerContacts(const char* result, const char* legal = "13900000003",
        const char* filer = "13900000001", const char* finance = "13900000002")
    {
        // Queues a request result of 0, so GetEPMessage succeeds and then runs the filler. The
        // message then follows the result field, not the request code. The mobiles are captured by
        // value and put in by role index.
        service.results.push_back(0);
        service.contacts = [=](TaxpayerContacts& c) {
            SetField(c.compName, "南京某某科技有限公司");
            SetField(c.mobile[TaxpayerContacts::LEGAL_PERSON], legal);
            SetField(c.mobile[TaxpayerContacts::TAX_FILER], filer);
            SetField(c.mobile[TaxpayerContacts::FINANCE_MANAGER], finance);
            SetField(c.result, result);
        };
    }

    platform::testsupport::Sandbox sandbox;
    test::FakeVoucherService service;
    TaxpayerLogin login { service };
};

// An empty number asks for input. Up to 20 ASCII letters and digits pass. 21 characters, a dash, a
// space or non-ASCII text are each refused.
TEST(TaxpayerLoginRules, NumberChecks)
{
    const struct {
        const char* number;
        const char* message;
    } cases[] = {
        { "", "请输入纳税人识别码！" },
        { "91885427YA5L3E8Z8Z", "" },
        { "12345678901234567890", "" },
        { "123456789012345678901", "请输入正确的纳税人识别码。" },
        { "1234567890-234567890", "请输入正确的纳税人识别码。" },
        { "9132 0100", "请输入正确的纳税人识别码。" },
        { "税号123", "请输入正确的纳税人识别码。" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(TaxpayerLogin::CheckNumber(c.number), c.message);
    }
}

// From 11 characters up, the first three and last four are kept with **** between them
// ("008613912345678" gives "008****5678"). Ten or fewer characters give an empty text.
TEST(TaxpayerLoginRules, MobileMasking)
{
    const struct {
        const char* mobile;
        const char* shown;
    } cases[] = {
        { "13912345678", "139****5678" },
        { "008613912345678", "008****5678" },
        { "1391234567", "" },
        { "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mobile);
        EXPECT_EQ(TaxpayerLogin::MaskMobile(c.mobile), c.shown);
    }
}

// A request of -1 means a network timeout, whatever the code. After a 0 request, code 1 gives no
// message, 0 asks to check the number, 2 reports empty parameters, and any other code, such as 3
// or -5, reports a server failure.
TEST(TaxpayerLoginRules, LookupResultsToMessages)
{
    const struct {
        int request;
        int code;
        const char* message;
    } cases[] = {
        { -1, 1, "获取登录人信息失败，网络超时，请稍后重试！" },
        { 0, 1, "" },
        { 0, 0, "获取登录人信息失败，请核对纳税人识别号输入是否正确后重试！" },
        { 0, 2, "参数不能为空，请稍后重试！" },
        { 0, 3, "服务器返回信息失败，请稍后重试！" },
        { 0, -5, "服务器返回信息失败，请稍后重试！" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.request << "/" << c.code);
        EXPECT_EQ(TaxpayerLogin::ContactsMessage(c.request, c.code), c.message);
    }
}

// The number goes out with the default access password. The list follows the slot order (filer,
// finance, legal person), each entry masked and labelled. A success also publishes the taxpayer's
// number and company name.
TEST_F(TaxpayerLoginTest, ConfirmFillsTheListInItsOrderAndPublishesTheTaxpayer)
{
    AnswerContacts("1");
    EXPECT_EQ(login.Confirm("91885427YA5L3E8Z8Z", false), "");
    ASSERT_EQ(service.calls.size(), 1u);
    EXPECT_EQ(service.calls[0],
        (std::vector<std::string> {
            "GetEPMessage", "91885427YA5L3E8Z8Z", std::string(setting::kVoucherPassword.defaultValue) }));
    EXPECT_EQ(login.Entries(),
        (std::vector<std::string> {
            "139****0001 报税人号码", "139****0002 财务负责人号码", "139****0003 企业法人" }));
    EXPECT_FALSE(login.ShowsPlaceholder());
    EXPECT_EQ(FieldText(login.Contacts().mobile[0]), "13900000001");
    EXPECT_EQ(FieldText(login.Contacts().mobile[1]), "13900000002");
    EXPECT_EQ(FieldText(login.Contacts().mobile[2]), "13900000003");
    EXPECT_EQ(AuthenticatedTaxpayerNumber(), "91885427YA5L3E8Z8Z");
    EXPECT_EQ(AuthenticatedCompanyName(), "南京某某科技有限公司");
}

// A VoucherPassword in config.ini's [Settings] replaces the default password.
TEST_F(TaxpayerLoginTest, TheAccessPasswordIsASetting)
{
    sandbox.WriteFile("bin/config.ini", "[Settings]\nVoucherPassword=other\n");
    AnswerContacts("1");
    login.Confirm("9132", false);
    ASSERT_EQ(service.calls.size(), 1u);
    EXPECT_EQ(service.calls[0][2], "other");
}

// A result of "2" drops the earlier contacts back to the single placeholder entry. A request with
// no answer, -1 from the fake, leaves the placeholder as well.
TEST_F(TaxpayerLoginTest, AFailedConfirmResetsTheList)
{
    AnswerContacts("1");
    ASSERT_EQ(login.Confirm("9132", false), "");
    AnswerContacts("2");
    EXPECT_EQ(login.Confirm("9132", false), "参数不能为空，请稍后重试！");
    EXPECT_TRUE(login.ShowsPlaceholder());
    EXPECT_EQ(login.Entries(), (std::vector<std::string> { "请选择登录人信息" }));

    EXPECT_EQ(login.Confirm("9132", false), "获取登录人信息失败，网络超时，请稍后重试！"); // no answer
    EXPECT_TRUE(login.ShowsPlaceholder());
}

// With the placeholder flag set, the prompt text counts as an empty number. Refused numbers send
// no request and keep the three entries.
TEST_F(TaxpayerLoginTest, RefusedNumbersSendNothingAndKeepTheList)
{
    AnswerContacts("1");
    ASSERT_EQ(login.Confirm("9132", false), "");
    EXPECT_EQ(login.Confirm("请先输入纳税人识别码并点击确认！", true), "请输入纳税人识别码！");
    EXPECT_EQ(login.Confirm("1234567890-234567890", false), "请输入正确的纳税人识别码。");
    EXPECT_EQ(service.calls.size(), 1u);
    EXPECT_EQ(login.Entries().size(), 3u);
}

// An empty mask leaves the entry as a space and the label, as with the empty legal-person mobile
// and the 10-digit filer mobile.
TEST_F(TaxpayerLoginTest, ShortMobilesShowTheSuffixAlone)
{
    AnswerContacts("1", "", "1391234567", "13912345678");
    ASSERT_EQ(login.Confirm("9132", false), "");
    EXPECT_EQ(login.Entries(),
        (std::vector<std::string> { " 报税人号码", "139****5678 财务负责人号码", " 企业法人" }));
}

// Before any confirm, index 0 is the placeholder, and its empty mobile is still sent. An answer of
// 1 reports success, and 0 gives the failure text. The index picks the contacts slot.
TEST_F(TaxpayerLoginTest, GetCodeSendsTheMobileOfTheSelectedEntry)
{
    service.results = { 1 };
    EXPECT_EQ(login.GetCode(0), "验证码获取成功！"); // placeholder only: empty mobile
    EXPECT_EQ(service.calls.back(), (std::vector<std::string> { "GetMessageCode", "" }));

    AnswerContacts("1");
    ASSERT_EQ(login.Confirm("9132", false), "");
    service.results = { 1, 0 };
    EXPECT_EQ(login.GetCode(2), "验证码获取成功！");
    EXPECT_EQ(service.calls.back(), (std::vector<std::string> { "GetMessageCode", "13900000003" }));
    EXPECT_EQ(login.GetCode(1), "获取登录人信息失败，请核对纳税人识别号输入是否正确，然后重试！");
    EXPECT_EQ(service.calls.back(), (std::vector<std::string> { "GetMessageCode", "13900000002" }));
}

// Without contacts the request is refused locally. With the placeholder flag or an empty code, the
// user is asked for the code. A sent check answers 0 for failure and 1 for success, with the
// number, the chosen slot's mobile and the code as arguments.
TEST_F(TaxpayerLoginTest, AuthenticateNeedsContactsAndACode)
{
    EXPECT_EQ(login.Authenticate(0, "123456", false), "请先输入纳税人识别码并点击确认！");
    EXPECT_TRUE(service.calls.empty());

    AnswerContacts("1");
    ASSERT_EQ(login.Confirm("9132", false), "");
    EXPECT_EQ(login.Authenticate(0, "可直接输入上一次的验证码", true), "请输入验证码！");
    EXPECT_EQ(login.Authenticate(0, "", false), "请输入验证码！");
    EXPECT_EQ(service.calls.size(), 1u);

    service.results = { 0, 1 };
    EXPECT_EQ(login.Authenticate(1, "654321", false), "用户身份认证失败！");
    EXPECT_EQ(login.Authenticate(1, "654321", false), "");
    EXPECT_EQ(
        service.calls.back(), (std::vector<std::string> { "AuthIdentity", "9132", "13900000002", "654321" }));
}

// A refused Confirm still replaces the number that Authenticate sends, even though the contact
// list is kept.
TEST_F(TaxpayerLoginTest, AuthenticateSendsTheNumberLastRead)
{
    AnswerContacts("1");
    ASSERT_EQ(login.Confirm("9132", false), "");
    EXPECT_EQ(login.Confirm("bad-number", false), "请输入正确的纳税人识别码。");
    service.results = { 1 };
    EXPECT_EQ(login.Authenticate(0, "111111", false), "");
    EXPECT_EQ(service.calls.back()[1], "bad-number");
}

} // namespace
} // namespace voucher
