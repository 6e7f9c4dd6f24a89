// The manual page's steps: choose, add (with its 512 limit), confirm, and the texts of each.
#include "guide/ManualImportList.h"

#include "BareSet.h"

#include "certs/CertFacade.h"
#include "certs/tests/FakeControl.h"
#include "certs/tests/TestCerts.h"
#include "platform/FileIo.h"
#include "platform/Paths.h"
#include "platform/testsupport/Sandbox.h"

#include <gtest/gtest.h>

namespace guide {
namespace {

using Lines = ManualImportList::Lines;

// The four set file names, each after a space, as they follow the folder in the chosen text.
constexpr const char* kFiles = " EncCert.cer EncPriKey.key SignCert.cer SignPriKey.key";

class ManualImportListTest : public ::testing::Test {
protected:
    // Every real set in these tests shares one DER, so each carries tax number 91350100MANUAL1 and
    // the same company name.
    void SetUp() override
    {
        platform::OverrideProgramDir(sandbox.MakeDir("program"));
        certs::test::CertSpec spec;
        spec.taxId = "91350100MANUAL1";
        spec.subject = certs::test::DefaultSubject("手工选择有限公司");
        spec.derSize = 700;
        der = certs::test::MakeCertDer(spec);
    }
    void TearDown() override { platform::OverrideProgramDir(""); }

    std::string RealSet(const std::string& name)
    {
        const std::string folder = sandbox.Path(name);
        certs::test::WriteCertSet(folder, der);
        return folder;
    }
    std::string BareSet(const std::string& name)
    {
        const std::string folder = sandbox.Path(name);
        tests::WriteBareSet(folder);
        return folder;
    }
    // File chooses SignCert.cer, but any file of a set folder selects that folder.
    static std::string File(const std::string& folder) { return platform::JoinPath(folder, "SignCert.cer"); }

    platform::testsupport::Sandbox sandbox;
    certs::test::FakeControl control;
    certs::CertList list;
    certs::CertFacade facade { &control, list };
    // Each test gets a fresh list, starting with no choice and no rows.
    ManualImportList manual;
    std::string der;
};

TEST_F(ManualImportListTest, ChooseAndAddShowWhatHappened)
{
    // Each result is a pair of lines. Before a choice, Add repeats the prompt to choose, with an
    // empty second line.
    EXPECT_EQ(manual.Add(), (Lines { "点击下方按钮选择任意一个证书文件。", "" })) << "nothing chosen yet";

    const std::string empty = sandbox.MakeDir("empty");
    // A folder without the set files is refused at Choose; Add then repeats the same two lines and
    // adds no row.
    EXPECT_EQ(manual.Choose(File(empty)), (Lines { "选择的路径中没有有效证书：", empty }));
    EXPECT_EQ(manual.Add(), (Lines { "选择的路径中没有有效证书：", empty }))
        << "an invalid choice is not added";
    EXPECT_TRUE(manual.Rows().empty());

    const std::string set = RealSet("set");
    EXPECT_EQ(manual.Choose(File(set)), (Lines { "选择的证书如下：", set + kFiles }));
    EXPECT_EQ(
        manual.Add(), (Lines { "企业税号：91350100MANUAL1 企业名称：手工选择有限公司", "证书添加成功！" }));
    ASSERT_EQ(manual.Rows().size(), 1u);
    EXPECT_EQ(manual.Rows()[0].path, set);
    EXPECT_TRUE(manual.Rows()[0].checked);

    // Duplicates are found by folder, so choosing EncCert.cer from the same folder is refused too.
    EXPECT_EQ(manual.Add(), (Lines { "选择的证书已在导入列表中：", set }));
    manual.Choose(platform::JoinPath(set, "EncCert.cer"));
    EXPECT_EQ(manual.Add(), (Lines { "选择的证书已在导入列表中：", set })) << "any file of the folder";
    EXPECT_EQ(manual.Rows().size(), 1u);

    const std::string unreadable = BareSet("bare");
    manual.Choose(File(unreadable));
    // The bare set passes the file check but its certificate cannot be read, so both texts are
    // left empty.
    EXPECT_EQ(manual.Add(), (Lines { "企业税号： 企业名称：", "证书添加成功！" }))
        << "a set whose certificate cannot be read is added with empty texts";
}

TEST_F(ManualImportListTest, The513thFolderIsRefusedWithBothMessages)
{
    for (int i = 0; i < 513; ++i)
        BareSet("sets/" + std::to_string(i));
    // 512 distinct bare folders are accepted; .second is the success line.
    for (int i = 0; i < 512; ++i) {
        manual.Choose(File(sandbox.Path("sets/" + std::to_string(i))));
        ASSERT_EQ(manual.Add().second, "证书添加成功！") << i;
    }
    manual.Choose(File(sandbox.Path("sets/512")));
    // The 513th folder gets the two limit lines and adds no row.
    EXPECT_EQ(manual.Add(), (Lines { "证书助手最多可管理512张证书！", "您已经添加了512张证书！" }));
    ASSERT_EQ(manual.Rows().size(), 512u);
    EXPECT_TRUE(manual.Rows()[300].checked);
    EXPECT_FALSE(manual.Rows()[301].checked) << "check states exist for the first 301 rows";
    // Rows from index 301 on hold no check state, so setting one has no effect.
    manual.SetChecked(400, true);
    EXPECT_FALSE(manual.Rows()[400].checked);

    // The duplicate test comes before the limit test.
    manual.Choose(File(sandbox.Path("sets/3")));
    EXPECT_EQ(manual.Add(), (Lines { "选择的证书已在导入列表中：", sandbox.Path("sets/3") }))
        << "a folder already listed is named as such even when the list is full";
}

TEST_F(ManualImportListTest, ConfirmNeedsRowsAndACheckThenImportsTheCheckedOnes)
{
    // An empty list gives the not-yet-added line followed by the prompt to choose.
    EXPECT_EQ(
        manual.Confirm(facade), (Lines { "尚未将证书添加至导入列表", "点击下方按钮选择任意一个证书文件。" }));

    const std::string first = RealSet("first");
    const std::string second = RealSet("second");
    for (const std::string& folder : { first, second }) {
        manual.Choose(File(folder));
        manual.Add();
    }
    // With every row unchecked, Confirm gives its two lines and makes no import call.
    manual.SetChecked(0, false);
    manual.SetChecked(1, false);
    EXPECT_EQ(manual.Confirm(facade),
        (Lines { "您未勾选任何证书！", "如果没有要导入的证书请点击没有证书文件按钮。" }));
    EXPECT_TRUE(control.calls.empty());

    manual.SetChecked(1, true);
    // One checked row leads to one import call, and Confirm returns no lines.
    EXPECT_EQ(manual.Confirm(facade), std::nullopt);
    ASSERT_EQ(control.calls.size(), 1u);
    EXPECT_TRUE(control.calls[0].starts_with("ImportCertbyID(91350100MANUAL1,1,"));

    control.calls.clear();
    control.importReply = "##证书解析失败。";
    // A refused import still returns no lines.
    EXPECT_EQ(manual.Confirm(facade), std::nullopt) << "failures are not reported";
}

} // namespace
} // namespace guide
