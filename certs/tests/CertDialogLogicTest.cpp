// The dialogs' tables and checks: download messages, import results, password checks, manual choice.
#include "certs/CertDownTips.h"
#include "certs/CertFolders.h"
#include "certs/CertImportTips.h"
#include "certs/CertPinCheck.h"
#include "certs/CertSetChoice.h"

#include "platform/Paths.h"
#include "platform/testsupport/Sandbox.h"

#include <gtest/gtest.h>

namespace certs {
namespace {

// Every download result maps to a one-button tip with the same title and button text. The positive
// code 3 falls back to the same generic text as -14.
TEST(CertDownTipTest, EveryCodeHasItsMessage)
{
    const std::pair<int, const char*> table[] = {
        { -1, "单位税号不能为空！" },
        { -2, "下载码不能为空！" },
        { -3, "验证码输入错误！" },
        { -4, "证书下载失败，请稍后再试！" },
        { -5, "证书解码失败，请稍后再试！" },
        { -6, "证书保存失败，请检查磁盘空间！" },
        { -7, "证书打开失败，请稍后再试！" },
        { -8, "证书导入失败，请检查NorvaleVelmoraCA控件是否安装！" },
        { -9, "证书导入失败，证书助手最多可管理6张证书！" },
        { -10, "单位税号只能是数字或字母！" },
        { -11, "下载码只能是数字或字母！" },
        { -12, "单位税号中不能包含空格！" },
        { -13, "下载码中不能包含空格！" },
        { -14, "下载证书错误！" },
        { 3, "下载证书错误！" },
    };
    // The title and button are checked for each code too, so a code that got its own title or
    // button layout would fail here.
    for (const auto& [code, message] : table) {
        const TipContent tip = CertDownTip(code);
        EXPECT_EQ(tip.message, message) << code;
        EXPECT_EQ(tip.title, "下载新证书");
        EXPECT_EQ(tip.buttons, 1);
        EXPECT_EQ(tip.firstText, "确  认");
    }
}

// ImportResultTip takes an optional outcome. nullopt means nothing was chosen and gives a
// three-button question. -5 (list full) also gives three buttons, and the other outcomes give one.
TEST(CertImportTipTest, OutcomesOfTheImport)
{
    struct Case {
        std::optional<int> outcome;
        const char* message;
        int buttons;
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        { std::nullopt, "您未选择任何证书，是否继续？", 3, "确　　定", "重新选择" },
        { -1, "导入证书失败", 1, "确定", "" },
        { -2, "证书文件导入失败,证书控件未安装", 1, "确定", "" },
        { -3, "证书文件已存在!", 1, "确定", "" },
        { -5, "证书数量超过最大值", 3, "确　　定", "退  出" },
        { 0, "证书文件导入成功\r\n初始密码为24682468，请及时修改!", 1, "确定", "" },
    };
    for (const Case& c : cases) {
        const TipContent tip = ImportResultTip(c.outcome);
        EXPECT_EQ(tip.title, "导入证书结果");
        EXPECT_EQ(tip.message, c.message);
        EXPECT_EQ(tip.buttons, c.buttons) << c.message;
        EXPECT_EQ(tip.firstText, c.first) << c.message;
        EXPECT_EQ(tip.secondText, c.second) << c.message;
    }
    EXPECT_EQ(ManualImportRefused().title, "手动导入证书");
    EXPECT_EQ(ManualImportRefused().message, "证书助手导入证书失败!");
}

// CheckPinEntries returns the first failing check's message, or nullopt when all pass. The order
// is: any empty field, new differs from confirmation, new not 8 long, new not all digits.
TEST(CertPinCheckTest, FourChecksInTheirOrder)
{
    struct Case {
        const char* current;
        const char* newPin;
        const char* confirmation;
        std::optional<std::string> message;
    };
    // "1234567"/"1234568" reports the mismatch, not the length, because the mismatch check runs
    // first. The current PIN is only checked for being empty, so "x" passes.
    const Case cases[] = {
        { "", "12345678", "12345678", "密码不可为空" },
        { "24682468", "", "", "密码不可为空" },
        { "24682468", "12345678", "", "密码不可为空" },
        { "24682468", "12345678", "12345679", "新密码和确认密码不一致" },
        { "24682468", "1234567", "1234568", "新密码和确认密码不一致" },
        { "24682468", "1234567", "1234567", "新密码必须为8位" },
        { "24682468", "123456789", "123456789", "新密码必须为8位" },
        { "24682468", "1234a678", "1234a678", "新密码必须为8位数字" },
        { "24682468", "１２３４５６", "１２３４５６", "新密码必须为8位" },
        { "24682468", "１２３４５６７８", "１２３４５６７８", "新密码必须为8位数字" },
        { "x", "12345678", "12345678", std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckPinEntries(c.current, c.newPin, c.confirmation), c.message)
            << c.current << "/" << c.newPin << "/" << c.confirmation;
    // PinTip shows the control's reply verbatim, keeping its "##" prefix.
    EXPECT_EQ(PinTip("##x").title, "修改密码");
    EXPECT_EQ(PinTip("##x").message, "##x");
    EXPECT_EQ(PinTip("##x").firstText, "确  认");
}

TEST(CertSetChoiceTest, TheFolderFillsTheOtherEdits)
{
    platform::testsupport::Sandbox sandbox;
    // kCertSetFiles holds the four standard names. "full" gets all four, and "partial" gets only
    // SignCert.cer plus an unrelated mine.cer.
    for (const char* name : kCertSetFiles)
        sandbox.WriteFile(std::string("full/") + name, "x");
    sandbox.WriteFile("partial/SignCert.cer", "x");
    sandbox.WriteFile("partial/mine.cer", "x");

    CertSetPaths paths;
    EXPECT_FALSE(IsComplete(paths));
    // Slots follow the order of full: EncCert, EncPriKey, SignCert, SignPriKey. Choosing slot 3
    // also fills every slot whose standard file exists in the same folder.
    ChooseCertFile(paths, 3, sandbox.Path("full/SignPriKey.key"));
    const CertSetPaths full { sandbox.Path("full/EncCert.cer"), sandbox.Path("full/EncPriKey.key"),
        sandbox.Path("full/SignCert.cer"), sandbox.Path("full/SignPriKey.key") };
    EXPECT_EQ(paths, full) << "choosing SignPriKey.key fills all four";
    EXPECT_TRUE(IsComplete(paths));
    EXPECT_EQ(ChosenFolder(paths), sandbox.Path("full"));

    // The chosen file stays in slot 0 even though its name is not standard. Slot 2 picks up
    // partial's SignCert.cer, while slots 1 and 3 keep their paths into full because partial lacks
    // those files.
    ChooseCertFile(paths, 0, sandbox.Path("partial/mine.cer"));
    EXPECT_EQ(paths[0], sandbox.Path("partial/mine.cer")) << "the chosen file in its own edit";
    EXPECT_EQ(paths[2], sandbox.Path("partial/SignCert.cer")) << "files of the folder fill their edits";
    EXPECT_EQ(paths[1], sandbox.Path("full/EncPriKey.key")) << "edits of missing files keep what they had";
    EXPECT_EQ(ChosenFolder(paths), sandbox.Path("partial"));

    // Slot 4 is past the four slots, so the call is ignored and slot 0 is untouched.
    ChooseCertFile(paths, 4, sandbox.Path("full/EncCert.cer"));
    EXPECT_EQ(paths[0], sandbox.Path("partial/mine.cer")) << "no such slot: nothing changes";
}

} // namespace
} // namespace certs
