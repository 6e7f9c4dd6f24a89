// The download page's texts, and the download with the guide's places against the CA service stand-in.
#include "guide/GuideDownload.h"

#include "certs/CertFacade.h"
#include "certs/CertFolders.h"
#include "certs/tests/FakeControl.h"
#include "certs/tests/TestCerts.h"
#include "net/tests/ServiceFixture.h"

#include <gtest/gtest.h>

namespace guide {
namespace {

// Each case feeds one typed text to both field checks, which differ only in the field named in
// their messages. Punctuation other than spaces passes, so "9135-0100.#" gets no message.
TEST(GuideDownloadTextTest, FieldsWhileTyped)
{
    struct Case {
        std::string text;
        const char* taxText;
        const char* codeText;
    };
    // When a text breaks both rules, the first offending character decides. In "A税 B" the
    // non-alphanumeric character comes before the space, so the letters-or-digits text is
    // expected. In "A B税" the space comes first, so the space text is expected.
    const Case cases[] = {
        { "", "单位税号不能为空！", "下载码不能为空！" },
        { "91350100MA8T2K4X1Q", "", "" },
        { "9135-0100.#", "", "" }, // punctuation other than spaces passes
        { "9135 0100", "单位税号中不能包含空格！", "下载码中不能包含空格！" },
        { "税号", "单位税号只能是数字或字母！", "下载码只能是数字或字母！" },
        { "A税 B", "单位税号只能是数字或字母！", "下载码只能是数字或字母！" },
        { "A B税", "单位税号中不能包含空格！", "下载码中不能包含空格！" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TaxIdFieldText(c.text), c.taxText) << c.text;
        EXPECT_EQ(DownCodeFieldText(c.text), c.codeText) << c.text;
    }
    // The shown code "  1 2 3 4" is compared with its spaces dropped, so a typed "1234" matches.
    // Spaces are never dropped from what is typed, so "1 2 3 4" is wrong. A shorter "123" is wrong
    // too.
    EXPECT_EQ(CheckCodeFieldText("", "  1 2 3 4"), "验证码不能为空!");
    EXPECT_EQ(CheckCodeFieldText("1234", "  1 2 3 4"), "");
    EXPECT_EQ(CheckCodeFieldText("123", "  1 2 3 4"), "验证码输入错误!");
    EXPECT_EQ(CheckCodeFieldText("1 2 3 4", "  1 2 3 4"), "验证码输入错误!") << "spaces typed never match";
}

// The button repeats neither the space test nor the letters-or-digits test. Its emptiness texts
// end in an ASCII exclamation mark, while the field texts end in a full-width one, so the two are
// distinct strings.
TEST(GuideDownloadTextTest, TheMainButtonRepeatsOnlyEmptinessAndTheCheckCode)
{
    struct Case {
        certs::CertDownloadInput input;
        const char* text;
    };
    // Each input holds, in order, the tax number, the download code, the typed check code and the
    // shown check code. Checks stop at the first failure: tax number, then download code, then
    // check code emptiness, then the code match. The last case shows that spaces and
    // non-alphanumeric text still give no message here.
    const Case cases[] = {
        { { "", "", "", "  1 2 3 4" }, "单位税号不能为空!" },
        { { "T", "", "", "  1 2 3 4" }, "下载码不能为空!" },
        { { "T", "C", "", "  1 2 3 4" }, "验证码不能为空!" },
        { { "T", "C", "4321", "  1 2 3 4" }, "验证码输入错误!" },
        { { "T", "C", "1234", "  1 2 3 4" }, "" },
        { { "T 1", "下载 码", "1234", "  1 2 3 4" }, "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(DownloadButtonText(c.input), c.text) << c.input.taxId << "/" << c.input.downCode;
}

TEST(GuideDownloadTextTest, FailureTexts)
{
    // Codes -1 to -3 give the button's texts, -8 and -9 share one text, and -10 to -13 repeat the
    // field texts.
    const std::pair<int, const char*> cases[] = {
        { -1, "单位税号不能为空!" },
        { -2, "下载码不能为空!" },
        { -3, "验证码输入错误!" },
        { -4, "证书下载失败，请确保网络正常且税号和下载码输入正确!" },
        { -5, "证书解码失败，请重试!" },
        { -6, "证书保存失败，请重试!" },
        { -7, "证书解压失败，请重试!" },
        { -8, "证书导入失败，请检查证书控件是否安装!" },
        { -9, "证书导入失败，请检查证书控件是否安装!" },
        { -10, "单位税号只能是数字或字母！" },
        { -11, "下载码只能是数字或字母！" },
        { -12, "单位税号中不能包含空格！" },
        { -13, "下载码中不能包含空格！" },
    };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(DownloadFailureText(code), text) << code;
}

// m_client, which the download tests pass to DownloadGuideCert, comes from ServiceFixture.
class GuideDownloadTest : public net::tests::ServiceFixture {
protected:
    std::string ProgramFile(const std::string& name) const
    {
        return platform::JoinPath(platform::ProgramDir(), name);
    }

    certs::test::FakeControl control;
    certs::CertList list;
    // facade takes the address of control and a reference to list. Members are built in
    // declaration order, so these two must stay declared above it.
    certs::CertFacade facade { &control, list };
};

TEST_F(GuideDownloadTest, TheArchiveStaysInTheProgramFolderAndTheFilesGo)
{
    const certs::CertDownloadInput input { "91350100MA8T2K4X1Q", "A8K3M9Q2", "1234", "  1 2 3 4" };
    // Success returns 0 and makes exactly one import call on the control. That call's first two
    // arguments are the tax number and 1.
    ASSERT_EQ(DownloadGuideCert(m_client, facade, input), 0);
    ASSERT_EQ(control.calls.size(), 1u);
    EXPECT_TRUE(control.calls[0].starts_with("ImportCertbyID(91350100MA8T2K4X1Q,1,"));

    // The downloaded archive is read back as a zip of 4 entries, with the tax number as its file
    // name. The unpacked set files and the download folder must already be gone after a success.
    const auto entries = certs::test::ReadZip(ProgramFile("91350100MA8T2K4X1Q"));
    EXPECT_EQ(entries.size(), 4u) << "the archive is kept as the tax number in the program folder";
    for (const char* name : certs::kCertSetFiles)
        EXPECT_FALSE(platform::FileExists(ProgramFile(name))) << name;
    EXPECT_FALSE(platform::DirExists(certs::DownCertDir()));

    // A download code that the service does not know fails the download itself with -4, so no
    // import call is made.
    EXPECT_EQ(
        DownloadGuideCert(m_client, facade, { "91350100MA8T2K4X1Q", "WRONG123", "1234", "  1 2 3 4" }), -4);
    // With this reply the control refuses the import, giving -8. The unpacked files are then left
    // in the program folder, unlike after a success.
    control.importReply = "##证书解析失败。";
    EXPECT_EQ(DownloadGuideCert(m_client, facade, input), -8);
    for (const char* name : certs::kCertSetFiles)
        EXPECT_TRUE(platform::FileExists(ProgramFile(name))) << "after a failure the files stay: " << name;
}

} // namespace
} // namespace guide
