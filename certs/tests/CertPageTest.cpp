// The certificate page's rows, selection and rules, its detail texts and its message boxes.
#include "certs/CertPage.h"
#include "FakeControl.h"
#include "TestCerts.h"
#include "certs/CertDetails.h"
#include "certs/CertFacade.h"
#include "certs/CertPageTips.h"

#include "platform/FileIo.h"
#include "platform/Paths.h"
#include "platform/testsupport/Sandbox.h"

#include <gtest/gtest.h>

namespace certs {
namespace {

class CertPageTest : public ::testing::Test {
protected:
    void SetUp() override { platform::OverrideProgramDir(sandbox.MakeDir("program")); }
    void TearDown() override { platform::OverrideProgramDir(""); }

    void Add(const std::string& taxId, std::int32_t type = Cert::FILE_CERT)
    {
        Cert cert;
        cert.taxId = taxId;
        cert.companyName = "Co " + taxId;
        cert.certType = type;
        list.PushBack(cert);
    }
    void AddMany(int count)
    {
        for (int i = 0; i < count; ++i)
            Add("T" + std::to_string(i));
    }

    platform::testsupport::Sandbox sandbox;
    test::FakeControl control;
    CertList list;
    CertFacade facade { &control, list };
    CertPage page { facade };
};

TEST_F(CertPageTest, AtMost512RowsAndTheAddRule)
{
    page.Fill();
    EXPECT_EQ(page.Count(), 0);
    EXPECT_EQ(page.Select(0), -1) << "an empty table has no selection";
    EXPECT_TRUE(page.CanAdd());
    EXPECT_FALSE(page.CanDelete());
    EXPECT_FALSE(page.CanChangePassword());

    AddMany(511);
    page.Fill();
    EXPECT_TRUE(page.CanAdd()) << "511";
    Add("KEY", Cert::USBKEY_CERT);
    page.Fill();
    EXPECT_EQ(page.Count(), 512);
    EXPECT_FALSE(page.CanAdd()) << "512";
    Add("beyond");
    page.Fill();
    EXPECT_EQ(page.Count(), 512) << "only the first 512 of the list are shown";
    Cert last;
    ASSERT_TRUE(page.RowAt(511, last));
    EXPECT_EQ(last.taxId, "KEY");
    EXPECT_FALSE(page.RowAt(512, last));
    EXPECT_FALSE(page.RowAt(-1, last));
}

TEST_F(CertPageTest, RefreshRowAndSelection)
{
    AddMany(3);
    page.Fill();
    struct Case {
        int index;
        bool selectLast;
        int row;
    };
    for (const Case& c : { Case { 1, false, 1 }, Case { 2, false, 2 }, Case { 3, false, 0 },
             Case { 7, false, 0 }, Case { -1, false, 0 }, Case { 0, true, 2 }, Case { -1, true, 2 } })
        EXPECT_EQ(page.RefreshRow(c.index, c.selectLast), c.row) << c.index << " " << c.selectLast;
    EXPECT_EQ(page.Select(2), 2);
    list.Clear();
    page.Fill();
    EXPECT_EQ(page.RefreshRow(0, true), -1);
    EXPECT_EQ(page.Selection(), -1) << "the selection follows the emptied table";
}

TEST_F(CertPageTest, DeleteOnlyFileCertificatesAndTheSelectionMovesUp)
{
    Add("KEY", Cert::USBKEY_CERT);
    Add("F1");
    Add("F2");
    page.Fill();
    page.Select(0);
    EXPECT_FALSE(page.CanDelete()) << "a USB key certificate";
    EXPECT_TRUE(page.CanChangePassword());
    page.Select(2);
    EXPECT_TRUE(page.CanDelete());

    std::string message;
    EXPECT_EQ(page.DeleteSelected(message), 0);
    EXPECT_EQ(message, "删除证书成功");
    EXPECT_EQ(control.calls.back(), "DeleteCertbyID(F2,30583058)");
    EXPECT_EQ(page.Selection(), 1);

    control.deleteReply = "##对不起，证书密码输入错误，请重新输入。";
    EXPECT_EQ(page.DeleteSelected(message), -1);
    EXPECT_EQ(page.Selection(), 1) << "a failure keeps the selection";

    control.deleteReply = "OK";
    page.Select(0);
    EXPECT_EQ(page.DeleteSelected(message), 0);
    EXPECT_EQ(page.Selection(), 0) << "not above row 0";
}

TEST_F(CertPageTest, BackupTakesOnlyFileCertificatesInRowOrder)
{
    Add("KEY", Cert::USBKEY_CERT);
    page.Fill();
    EXPECT_EQ(page.Backup(""), -1) << "an empty path comes first";
    EXPECT_EQ(page.Backup(sandbox.Path("keys.zip")), -2) << "only USB key certificates";

    Add("F2");
    Add("F1");
    page.Fill();
    for (const char* taxId : { "F1", "F2", "KEY" }) {
        platform::MakeDirs(platform::JoinPath(platform::AppDataDir(), taxId));
        platform::ReplaceFileAtomically(
            platform::JoinPath(platform::AppDataDir(), std::string(taxId) + "/EncCert.cer"),
            std::string(taxId) == "F1"       ? "f1"
                : std::string(taxId) == "F2" ? "f2"
                                             : "key");
    }
    const std::string zip = sandbox.Path("企业证书.zip");
    ASSERT_EQ(page.Backup(zip), 0);
    const auto entries = test::ReadZip(zip);
    EXPECT_EQ(entries,
        (std::vector<std::pair<std::string, std::string>> {
            { "F2/EncCert.cer", "f2" }, { "F1/EncCert.cer", "f1" } }));
    EXPECT_EQ(page.Backup(sandbox.Path("missing/企业证书.zip")), -3);
}

TEST(CertDetailsTest, LinesAndExpiryTexts)
{
    Cert cert;
    cert.validFrom = "2024-1-5 08:00:00";
    cert.validTo = "2026-12-31 23:59:59";
    cert.taxId = "91350100MA8T2K4X1Q";
    const CertDetailLines file = DescribeCert(cert);
    EXPECT_EQ(file.taxLine, "企业税号：91350100MA8T2K4X1Q");
    EXPECT_EQ(file.signLine, "签名证书 有效期：2024.1.5 0--2026.12.31");
    EXPECT_EQ(file.encLine, "加密证书 有效期：2024.1.5 0--2026.12.31");
    EXPECT_EQ(file.typeLine, "证书类型：文件证书");
    cert.certType = Cert::USBKEY_CERT;
    EXPECT_EQ(DescribeCert(cert).typeLine, "证书类型：USBKey证书");
    EXPECT_EQ(ValidityDate("2026"), "2026");
    EXPECT_EQ(DetailCaptions().taxLine, "企业税号：");

    struct Case {
        CertExpiry expiry;
        std::int32_t type;
        std::string text;
    };
    using State = CertExpiry::State;
    const Case cases[] = {
        { { State::EXPIRED, 0, 0 }, Cert::FILE_CERT, "您的证书已过期，请申请新证书！" },
        { { State::EXPIRED, 0, 0 }, Cert::USBKEY_CERT, "您的证书已过期，请延期USBKey！" },
        { { State::EXPIRING, 12, 30 }, Cert::FILE_CERT, "您的证书还有 12 天过期，请及时申请新证书。" },
        { { State::EXPIRING, 0, 10 }, Cert::USBKEY_CERT, "您的证书将于今天过期，请及时延期USBKey。" },
        { { State::VALID, 100, 0 }, Cert::FILE_CERT, "" },
        { { State::UNKNOWN, 0, 0 }, Cert::FILE_CERT, "" },
    };
    for (const Case& c : cases) {
        cert.certType = c.type;
        EXPECT_EQ(ExpiryLineText(cert, c.expiry), c.text);
    }
}

TEST(CertPageTipsTest, BoxesOfThePage)
{
    const TipContent question = DeleteQuestion("榕安公司");
    EXPECT_EQ(question.title, "删除证书");
    EXPECT_EQ(question.message, "　　是否要删除 榕安公司 企业证书信息？");
    EXPECT_EQ(question.buttons, 3);
    EXPECT_EQ(question.firstText, "确认删除");
    EXPECT_EQ(question.secondText, "退  出");
    EXPECT_EQ(DeleteResult(0, "榕安公司").message, "　　榕安公司 企业证书信息删除成功");
    EXPECT_EQ(DeleteResult(-1, "榕安公司").message, "榕安公司 企业证书信息删除失败");
    EXPECT_EQ(DeleteResult(-1, "榕安公司").firstText, "确  认");
    EXPECT_EQ(PinChanged("榕安公司").title, "修改证书密码");
    EXPECT_EQ(PinChanged("榕安公司").message, "榕安公司企业证书密码修改成功");
    EXPECT_EQ(BackupResult(0), std::nullopt) << "no message after a successful backup";
    EXPECT_EQ(BackupResult(-1)->message, "备份证书路径错误！");
    EXPECT_EQ(BackupResult(-2)->message, "没有证书可以备份！");
    EXPECT_EQ(BackupResult(-3)->title, "备份证书");
    EXPECT_EQ(ImportAgainQuestion().firstText, "继续导入证书");
    EXPECT_EQ(ImportAgainQuestion().message, "导入证书文件成功");
}

} // namespace
} // namespace certs
