// System dialogs behind the interface: the scripted answers and the record of what was asked.
#include "framework/testsupport/ScriptedSystemDialogs.h"

#include <QPrinter>

#include <gtest/gtest.h>

using namespace framework;

// Five answers serve six calls in order, whatever each call's kind. The single-file call gets a
// two-path answer but returns only its first path. The pushed cancel is taken by the first folder
// browse. The sixth call finds the script empty and counts as cancelled. Every call is recorded,
// so there are six requests.
TEST(SystemDialogsTest, ScriptedAnswersServeTheDialogsInOrderAndRecordTheRequests)
{
    ScriptedSystemDialogs script;
    // Installing the script means calls made through SystemDialogs() reach it; the end of the test
    // undoes this.
    SetSystemDialogs(&script);
    script.PushAnswer({ "/a/one.cer", "/a/two.cer" });
    script.PushAnswer({ "/a/three.cer", "/a/four.cer" });
    script.PushAnswer({ "/backup/企业证书.zip" });
    script.PushCancel();
    script.PushAnswer({ "/downloads" });

    EXPECT_EQ(SystemDialogs().OpenFile(nullptr, { "选择", "", "", "" }, true),
        (std::vector<std::string> { "/a/one.cer", "/a/two.cer" }));
    EXPECT_EQ(SystemDialogs().OpenFile(nullptr, { "选择", "", "", "" }, false),
        (std::vector<std::string> { "/a/three.cer" }));
    EXPECT_EQ(SystemDialogs().SaveFile(nullptr, { "备份证书", "*.zip", "企业证书.zip", "" }),
        std::optional<std::string>("/backup/企业证书.zip"));
    EXPECT_EQ(SystemDialogs().BrowseFolder(nullptr, {}), std::nullopt); // cancelled
    EXPECT_EQ(SystemDialogs().BrowseFolder(nullptr, {}), std::optional<std::string>("/downloads"));
    EXPECT_TRUE(SystemDialogs().OpenFile(nullptr, {}, false).empty()); // script exhausted = cancelled

    const auto requests = script.Requests();
    ASSERT_EQ(requests.size(), 6u);
    EXPECT_EQ(requests[0].kind, ScriptedSystemDialogs::Kind::OPEN_FILES);
    EXPECT_EQ(requests[1].kind, ScriptedSystemDialogs::Kind::OPEN_FILE);
    EXPECT_EQ(requests[2].kind, ScriptedSystemDialogs::Kind::SAVE_FILE);
    EXPECT_EQ(requests[2].request.defaultName, "企业证书.zip");
    EXPECT_EQ(requests[2].request.filter, "*.zip");
    EXPECT_EQ(requests[3].kind, ScriptedSystemDialogs::Kind::BROWSE_FOLDER);
    // Passing nullptr restores the real dialogs, so SystemDialogs() no longer returns the script.
    SetSystemDialogs(nullptr);
    EXPECT_NE(&SystemDialogs(), static_cast<ISystemDialogs*>(&script));
}

// The path answer makes print setup succeed and aims the printer at that PDF file on A4. The
// pushed cancel makes the second call return false. The last request recorded is of kind
// PRINT_SETUP.
TEST(SystemDialogsTest, ScriptedPrintSetupChoosesAFileOutputOrIsCancelled)
{
    ScriptedSystemDialogs script;
    script.PushAnswer({ "/tmp/voucher.pdf" });
    script.PushCancel();
    QPrinter printer;
    EXPECT_TRUE(script.PrintSetup(nullptr, printer));
    EXPECT_EQ(printer.outputFileName(), QStringLiteral("/tmp/voucher.pdf"));
    EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_FALSE(script.PrintSetup(nullptr, printer));
    EXPECT_EQ(script.Requests().back().kind, ScriptedSystemDialogs::Kind::PRINT_SETUP);
}
