// The download location dialog: the remembered or built-in folder, free space, browse, remember on and
// off in config.ini, the cut names and one task per id.
#include "clouddisk/ui/YPDownPathDlg.h"
#include "clouddisk/ui/FileTypeIcon.h"
#include "config/ParamConfig.h"
#include "controls/MyCheckBox.h"
#include "controls/MyStatic.h"
#include "controls/WEEditCtrl.h"
#include "controls/tests/UiEvents.h"
#include "framework/Resources.h"
#include "framework/testsupport/ScriptedSystemDialogs.h"
#include "platform/Ini.h"
#include "platform/Paths.h"
#include "platform/SystemProbe.h"
#include "platform/testsupport/Sandbox.h"

#include <gtest/gtest.h>

#include <memory>

using framework::IDCANCEL;
using framework::IDOK;

namespace {

// Each test gets a fresh sandbox as the program folder, and with it a fresh config.ini, because
// ConfigFilePath is derived from that folder. System dialogs are answered from a script instead of
// being shown.
class YPDownPathDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Resources are pinned to the real program folder before the next line moves ProgramDir
        // into the sandbox. In the other order, ProgramDir would already be the empty sandbox
        // folder and no resources would load.
        framework::OverrideResourceDir(platform::JoinPath(platform::ProgramDir(), "resources"));
        platform::OverrideProgramDir(sandbox.MakeDir("program"));
        // With the scripted dialogs installed, each browse request is recorded and answered from
        // the queue filled by PushAnswer or PushCancel.
        framework::SetSystemDialogs(&dialogs);
    }
    void TearDown() override
    {
        // Clears all three SetUp overrides, so the next test starts from the defaults rather than
        // this test's sandbox.
        framework::SetSystemDialogs(nullptr);
        platform::OverrideProgramDir("");
        framework::OverrideResourceDir("");
    }

    // The ids string is comma-terminated, so "12,15," queues tasks 12 and 15, as the download test
    // checks. "3072" is shown verbatim in the size label. The callback records each (id, folder)
    // pair in added and returns 0.
    std::unique_ptr<CYPDownPathDlg> Open(
        const std::string& ids = "12,15,", const std::string& names = "a.txt/b.txt/c.pdf")
    {
        return std::make_unique<CYPDownPathDlg>(
            nullptr, ids, names, "3072", [this](const std::string& id, const std::string& folder) {
                added.emplace_back(id, folder);
                return std::int64_t { 0 };
            });
    }

    void Store(const std::string& value)
    {
        // A failing ASSERT here returns only from this helper. The calling test keeps running with
        // the write marked as failed.
        ASSERT_TRUE(platform::WriteIniString(ConfigFilePath(), "YPParam", "defaultPath", value));
    }

    static void Click(CYPDownPathDlg& dialog, int id)
    {
        // A null control fails the assert and returns before the click. The click lands on the
        // control's centre, so it goes through the widget's normal mouse handling.
        QWidget* button = dialog.GetDlgItem(id);
        ASSERT_NE(button, nullptr);
        uitest::Click(button, button->rect().center());
    }

    static std::string Label(CYPDownPathDlg& dialog, int id)
    {
        return dialog.Item<CMyStatic>(id)->Text().toStdString();
    }

    // Returns nullopt only when the key is absent. Unchecking "remember" stores the text "Error"
    // rather than removing the key.
    std::optional<std::string> Stored()
    {
        return platform::ReadIniValue(ConfigFilePath(), "YPParam", "defaultPath");
    }

    platform::testsupport::Sandbox sandbox;
    framework::ScriptedSystemDialogs dialogs;
    // Tasks queued by the dialog's callback, in queue order, as (id, folder) pairs.
    std::vector<std::pair<std::string, std::string>> added;
};

// The first two cases are an absent key and the "Error" marker, and both fall back to the built-in
// folder with remember unchecked. Only a real stored path, here with non-ASCII parts, is used and
// checked.
TEST_F(YPDownPathDlgTest, OpensOnTheStoredOrTheBuiltInFolderAndCreatesIt)
{
    const std::string builtin = sandbox.Path("home/Downloads/CADownloads");
    const std::string stored = sandbox.Path("data/年度/下载");
    const struct {
        std::optional<std::string> value;
        std::string folder;
        bool checked;
    } cases[] = {
        { std::nullopt, builtin, false },
        { std::string("Error"), builtin, false },
        { stored, stored, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        // The previous case's Store is removed so it cannot leak into this case.
        platform::DeleteIniSection(ConfigFilePath(), "YPParam");
        if (c.value) {
            Store(*c.value);
        }
        auto dialog = Open();
        EXPECT_EQ(dialog->Folder(), c.folder);
        EXPECT_EQ(dialog->Remembers(), c.checked);
        // Opening the dialog creates the chosen folder.
        EXPECT_TRUE(platform::DirExists(c.folder));
        const std::string mount = platform::MountPointOf(c.folder).value();
        // rfind at position 0 is a starts-with test: the free-space text must begin with the
        // folder's mount point and the fixed label. The rest of the text is not checked.
        EXPECT_EQ(dialog->FreeSpace().rfind(mount + "盘可用空间", 0), 0u) << dialog->FreeSpace();
        EXPECT_EQ(dialog->windowTitle().toStdString(), "NorvaleVelmoraCA证书助手");
        EXPECT_EQ(Label(*dialog, CYPDownPathDlg::ID_NAMES), "a.txt/b.txt/c.pdf");
        EXPECT_EQ(Label(*dialog, CYPDownPathDlg::ID_SIZE), "文件大小：3072");
        EXPECT_EQ(Label(*dialog, CYPDownPathDlg::ID_DOWNLOAD_TO), "下载到");
        EXPECT_EQ(Label(*dialog, CYPDownPathDlg::ID_REMEMBER_TEXT), "默认此路径为下载路径");
    }
}

// A folder that cannot be made is still offered; its free space line stays empty and the tasks are queued
// into it (each then fails when its file is opened).
TEST_F(YPDownPathDlgTest, AFolderThatCannotBeCreated)
{
    // Nothing can be created under the unwritable folder, so "sub/dir" stays missing after the
    // dialog opens.
    const std::string blocked = platform::JoinPath(platform::testsupport::UnwritableFolder(), "sub/dir");
    Store(blocked);
    auto dialog = Open("7,");
    EXPECT_EQ(dialog->Folder(), blocked);
    EXPECT_TRUE(dialog->Remembers());
    EXPECT_FALSE(platform::DirExists(blocked));
    EXPECT_EQ(dialog->FreeSpace(), "");
    // Download is still accepted and queues the task into the missing folder.
    Click(*dialog, CYPDownPathDlg::ID_DOWNLOAD);
    EXPECT_EQ(dialog->result(), IDOK);
    EXPECT_EQ(added, (std::vector<std::pair<std::string, std::string>> { { "7", blocked } }));
}

TEST_F(YPDownPathDlgTest, RememberOnAndOffIsWrittenOnlyOnDownload)
{
    const std::string chosen = sandbox.MakeDir("chosen");
    auto dialog = Open();
    // Typing into the edit changes the folder that Download uses, with no browse needed.
    dialog->Item<CWEEditCtrl>(CYPDownPathDlg::ID_FOLDER)->setText(QString::fromStdString(chosen));
    // No key is stored yet, so the box starts unchecked and this click checks it.
    Click(*dialog, CYPDownPathDlg::ID_REMEMBER);
    EXPECT_TRUE(dialog->Remembers());
    Click(*dialog, CYPDownPathDlg::ID_DOWNLOAD);
    EXPECT_EQ(dialog->result(), IDOK);
    // The key is written only when Download is pressed, not when the box is ticked.
    EXPECT_EQ(Stored(), chosen);
    EXPECT_EQ(
        added, (std::vector<std::pair<std::string, std::string>> { { "12", chosen }, { "15", chosen } }));

    // Opened again: the remembered folder, checked; unchecking and downloading forgets it.
    added.clear();
    // Assigning the new dialog destroys the old one. The new dialog reads the folder the previous
    // download stored.
    dialog = Open("3,");
    EXPECT_EQ(dialog->Folder(), chosen);
    EXPECT_TRUE(dialog->Remembers());
    Click(*dialog, CYPDownPathDlg::ID_REMEMBER);
    Click(*dialog, CYPDownPathDlg::ID_DOWNLOAD);
    // Unchecking stores the "Error" marker, which the next open treats like an absent key.
    EXPECT_EQ(Stored(), "Error");
    EXPECT_EQ(added, (std::vector<std::pair<std::string, std::string>> { { "3", chosen } }));

    // Cancel and the close cross write nothing and queue nothing.
    added.clear();
    for (int id : { CYPDownPathDlg::ID_CANCEL, CYPDownPathDlg::ID_CLOSE }) {
        Store("kept");
        dialog = Open();
        // Ticking the box and then leaving through Cancel or Close must leave the stored "kept"
        // untouched.
        Click(*dialog, CYPDownPathDlg::ID_REMEMBER);
        Click(*dialog, id);
        EXPECT_EQ(dialog->result(), IDCANCEL);
        EXPECT_EQ(Stored(), "kept");
    }
    EXPECT_TRUE(added.empty());
}

TEST_F(YPDownPathDlgTest, BrowseChoosesAFolderOrPutsTheDefaultBack)
{
    auto dialog = Open();
    const std::string builtin = dialog->Folder();
    const std::string chosen = sandbox.MakeDir("picked");
    // The answer is queued before the click because the folder request is made and answered during
    // the click itself.
    dialogs.PushAnswer({ chosen });
    Click(*dialog, CYPDownPathDlg::ID_BROWSE);
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_EQ(dialogs.Requests()[0].kind, framework::ScriptedSystemDialogs::Kind::BROWSE_FOLDER);
    EXPECT_EQ(dialogs.Requests()[0].request.title, "选择保存路径");
    EXPECT_EQ(dialog->Folder(), chosen);
    // The free-space line is refreshed for the newly picked folder.
    EXPECT_FALSE(dialog->FreeSpace().empty());

    dialog->Item<CWEEditCtrl>(CYPDownPathDlg::ID_FOLDER)->setText("typed");
    dialogs.PushCancel();
    Click(*dialog, CYPDownPathDlg::ID_BROWSE);
    // Cancelling browse resets the edit to the built-in folder and drops the typed "typed".
    EXPECT_EQ(dialog->Folder(), builtin);
}

TEST_F(YPDownPathDlgTest, LongNamesAreCutAtSeventyBytes)
{
    const std::string a68(68, 'a');
    // 68 'a' plus "中" (3 bytes in UTF-8) is 71 bytes, over the 70 limit. The shown text keeps the
    // 68 a's and adds "...", dropping the whole character rather than part of its bytes.
    auto dialog = Open("1,", a68 + "中");
    EXPECT_EQ(dialog->ShownNames(), a68 + "...");
    EXPECT_EQ(Label(*dialog, CYPDownPathDlg::ID_NAMES), a68 + "...");
}

// The picture follows the names as shown: the last name's extension, none once the names were cut.
TEST_F(YPDownPathDlgTest, TheIconIsChosenByTheShownNames)
{
    // The extension comes from the last name and is lowercased. "archive.tar/README" ends in a
    // name with no extension. The last case is 60+4+1+10+4 = 79 bytes, so it is cut, and the
    // trailing "..." leaves no extension.
    const struct {
        std::string names;
        std::string extension;
    } cases[] = {
        { "a.txt/b.txt/c.pdf", "pdf" },
        { "年度报表.XLSX", "xlsx" },
        { "archive.tar/README", "" },
        { "README", "" },
        { std::string(60, 'n') + ".txt/" + std::string(10, 'm') + ".pdf", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names);
        auto dialog = Open("1,", c.names);
        // The icon is chosen from ShownNames, the possibly cut text, not from the names passed in.
        EXPECT_EQ(clouddisk::ui::IconExtension(dialog->ShownNames()), c.extension);
    }
}

} // namespace
