// The file area against caservice and the real engine: the list, upload, download, delete, certificate
// backup, and the transfer views while files move.
#include "FileAreaFixture.h"

#include "certs/CertFacade.h"
#include "certs/CertList.h"
#include "certs/tests/TestCerts.h"
#include "clouddisk/CipherSize.h"
#include "clouddisk/FileMd5.h"
#include "clouddisk/TransferEngine.h"
#include "clouddisk/ui/YPDownPathDlg.h"
#include "clouddisk/ui/YPFileDownListDlg.h"
#include "clouddisk/ui/YPFileListDlg.h"
#include "clouddisk/ui/YPFileUpListDlg.h"
#include "controls/MyCheckBox.h"
#include "controls/MyStatic.h"
#include "controls/WEEditCtrl.h"
#include "envcheck/SysInfo.h"
#include "platform/FileIo.h"
#include "platform/Ini.h"

#include <QComboBox>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include <algorithm>

using namespace clouddisk;
using framework::ScriptedSystemDialogs;

namespace {

// Column of the file name in both the file list and RowNames.
constexpr int kNameColumn = CYPFileListDlg::COLUMN_NAME;

class FileAreaTest : public FileAreaFixture {
protected:
    // Names of the files in the process-wide file list, in its order.
    std::vector<std::string> ListedNames()
    {
        std::vector<std::string> names;
        for (const CYPFile& file : ProcessFileList().Entries())
            names.push_back(file.fileName);
        return names;
    }

    // Dereferences the toolbar item without a check, so `area` must have been opened.
    bool Enabled(int id) { return area->GetDlgItem(id)->isEnabled(); }

    // Answers the next download location dialog: folder, remember box, then "下载".
    void AnswerLocation(
        const std::string& folder, bool remember, std::string* shownNames, std::string* sizeText)
    {
        // The location dialog is modal, and the download click returns only after it closes. A 20
        // ms timer, parented to the area, polls for the dialog from inside that modal loop and
        // answers it. The timer stops before the click, so it cannot fire again, and the caller's
        // string pointers must stay alive until the click returns.
        auto* poll = new QTimer(area.get());
        QObject::connect(poll, &QTimer::timeout, area.get(), [=] {
            auto* dialog = dynamic_cast<CYPDownPathDlg*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            poll->stop();
            *shownNames = dialog->ShownNames();
            *sizeText = dialog->Item<CMyStatic>(CYPDownPathDlg::ID_SIZE)->Text().toStdString();
            dialog->Item<CWEEditCtrl>(CYPDownPathDlg::ID_FOLDER)->setText(QString::fromStdString(folder));
            dialog->Item<CMyCheckBox>(CYPDownPathDlg::ID_REMEMBER)->SetCheck(remember);
            ClickButton(*dialog, CYPDownPathDlg::ID_DOWNLOAD);
            poll->deleteLater();
        });
        poll->start(20);
    }

    // Contents of every recorded message box, in the order they were shown.
    std::vector<TipContent> Tips()
    {
        std::vector<TipContent> shown;
        for (const CTipScript::Record& record : tips.Records())
            shown.push_back(record.content);
        return shown;
    }
};

// Two files put on the disk list in their upload order, with a size text in KB to one decimal, the
// service's modify time, and the numeric fileId as row data. Download and delete follow the
// checked rows.
TEST_F(FileAreaTest, TheDiskFilesWithTheirTextsAndTheToolbarRules)
{
    PutOnDisk("合同.pdf", testfiles::Pattern(3000, 1));
    PutOnDisk("报表.xlsx", testfiles::Pattern(20000, 2));
    CYPFileNavDlg& fileArea = OpenFileArea();
    EXPECT_TRUE(ProcessLogin().loggedIn);
    EXPECT_EQ(fileArea.CurrentView(), CYPFileNavDlg::VIEW_FILES);
    CYPFileListDlg* view = fileArea.FileListView();
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(view->ShowsHeader());
    CListCtrlCl* list = view->List();
    ASSERT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(RowNames(list, kNameColumn), (std::vector<std::string> { "合同.pdf", "报表.xlsx" }));
    const std::vector<CYPFile> entries = ProcessFileList().Entries();
    EXPECT_EQ(list->GetItemText(0, CYPFileListDlg::COLUMN_SIZE).toStdString(), "2.9KB");
    EXPECT_EQ(list->GetItemText(1, CYPFileListDlg::COLUMN_SIZE).toStdString(), "19.5KB");
    EXPECT_EQ(list->GetItemText(0, CYPFileListDlg::COLUMN_TIME).toStdString(),
        CSysInfo::FormatEpochTime(entries[0].modifyTime));
    EXPECT_EQ(list->GetItemData(1), std::stoi(entries[1].fileId));
    EXPECT_EQ(ProcessFileList().CanUse(), "1073741824");
    EXPECT_TRUE(Tips().empty());

    // Download and delete follow the checks; upload is always there.
    EXPECT_TRUE(Enabled(CYPFileNavDlg::ID_UPLOAD));
    EXPECT_FALSE(Enabled(CYPFileNavDlg::ID_DOWNLOAD));
    EXPECT_FALSE(Enabled(CYPFileNavDlg::ID_DELETE));
    ClickCell(list, 1, CYPFileListDlg::COLUMN_CHECK);
    EXPECT_TRUE(Enabled(CYPFileNavDlg::ID_DOWNLOAD));
    EXPECT_TRUE(Enabled(CYPFileNavDlg::ID_DELETE));
    EXPECT_EQ(view->CheckedFileIds(), std::vector<std::string> { entries[1].fileId });
    ClickCell(list, 1, CYPFileListDlg::COLUMN_CHECK);
    EXPECT_FALSE(Enabled(CYPFileNavDlg::ID_DOWNLOAD));
    // A click on the name cell rather than the check cell leaves the row unchecked.
    ClickCell(list, 0, CYPFileListDlg::COLUMN_NAME);
    EXPECT_FALSE(Enabled(CYPFileNavDlg::ID_DELETE));

    // Select all checks every row. A second click clears them all.
    ClickButton(*view, CYPFileListDlg::ID_SELECT_ALL);
    EXPECT_EQ(view->CheckedFileIds().size(), 2u);
    EXPECT_TRUE(Enabled(CYPFileNavDlg::ID_DELETE));
    ClickButton(*view, CYPFileListDlg::ID_SELECT_ALL);
    EXPECT_TRUE(view->CheckedFileIds().empty());
    EXPECT_FALSE(Enabled(CYPFileNavDlg::ID_DOWNLOAD));

    // The drop-down picks the view.
    auto* views = fileArea.Item<QComboBox>(CYPFileNavDlg::ID_VIEWS);
    ASSERT_NE(views, nullptr);
    EXPECT_EQ(views->count(), 3);
    EXPECT_EQ(views->itemText(1).toStdString(), "正在上传");
    // Emitting activated stands in for a user choice. Index 2 picks the downloads view and index 1
    // the uploads view, and ShowFileView moves the drop-down to match.
    emit views->activated(2);
    EXPECT_EQ(fileArea.CurrentView(), CYPFileNavDlg::VIEW_DOWNLOADS);
    EXPECT_TRUE(fileArea.DownloadView()->isVisible());
    EXPECT_FALSE(view->isVisible());
    EXPECT_TRUE(fileArea.DownloadView()->GetDlgItem(CYPTransferListDlg::ID_EMPTY_TEXT)->isVisible());
    fileArea.ShowFileView(CYPFileNavDlg::VIEW_UPLOADS);
    EXPECT_EQ(views->currentIndex(), 1);
    // An unknown view number hides both the upload view and the file list.
    fileArea.ShowFileView(13);
    EXPECT_FALSE(fileArea.UploadView()->isVisible());
    EXPECT_FALSE(view->isVisible());
}

// The cases run in order against the same server. No fault gives no popup and one row. A one-time
// 500 on the list request gives a popup and an empty list. A zero space grant gives a different
// popup but still lists the file. The empty text is set in every case but shows only without rows.
TEST_F(FileAreaTest, ListFailuresAndAZeroGrantStillOpenTheList)
{
    PutOnDisk("a.txt", "first");
    struct Case {
        std::function<void()> arrange;
        std::string message; // empty: no popup
        int rows;
    };
    const Case cases[] = {
        { [] {}, "", 1 },
        { [this] {
             // `times` 1 fails only the opening's own list request, so the next case lists
             // normally again.
             server.SetFault(config.yFileList, { { "status", "500" }, { "times", "1" } });
         },
            "获取云盘信息失败，请稍后重试！", 0 },
        { [this] {
             ASSERT_EQ(
                 server.AdminPost("/admin/cloud/space", { { "mobile", kDemoMobile }, { "canUse", "0" } }),
                 200);
         },
            "服务器异常，请稍后重试！", 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        c.arrange();
        // Popups are counted from this baseline, so each case checks only its own.
        const std::size_t before = tips.Records().size();
        CYPFileNavDlg& fileArea = OpenFileArea();
        const std::vector<TipContent> shown = Tips();
        ASSERT_EQ(shown.size(), before + (c.message.empty() ? 0 : 1));
        if (!c.message.empty()) {
            EXPECT_EQ(shown.back().title, "提示");
            EXPECT_EQ(shown.back().message, c.message);
            EXPECT_EQ(shown.back().buttons, 1);
            EXPECT_EQ(shown.back().firstText, "确  认");
        }
        EXPECT_EQ(fileArea.CurrentView(), CYPFileNavDlg::VIEW_FILES);
        CYPFileListDlg* view = fileArea.FileListView();
        EXPECT_EQ(view->List()->GetItemCount(), c.rows);
        EXPECT_EQ(view->ShowsHeader(), c.rows > 0);
        EXPECT_EQ(view->GetDlgItem(CYPFileListDlg::ID_EMPTY_TEXT)->isVisible(), c.rows == 0);
        EXPECT_EQ(view->Item<CMyStatic>(CYPFileListDlg::ID_EMPTY_TEXT)->Text().toStdString(),
            "您还没有上传文件哦~~");
    }
}

TEST_F(FileAreaTest, UploadingThreeFilesSwitchesTheViewsAndRefusesAnEmptyOne)
{
    // 10239 * 3 + 17 = 30734 bytes, which the size column expects to end in "/30KB". The empty
    // file is picked together with the other two but never gets a row, is never uploaded, and the
    // disk never lists it.
    const std::string big = MakeFile("a.bin", 10239 * 3 + 17, 3);
    const std::string chinese = MakeFile("发票清单.xlsx", 5000, 4);
    const std::string empty = MakeFile("empty.txt", 0, 5);
    CYPFileNavDlg& fileArea = OpenFileArea();
    // The files are listed but wait until the rows were seen.
    ProcessLogin().loggedIn = false;
    // The scripted answer hands all three paths to the single open-files request the upload button
    // makes.
    dialogs.PushAnswer({ big, chinese, empty });
    ClickButton(fileArea, CYPFileNavDlg::ID_UPLOAD);
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_EQ(dialogs.Requests()[0].kind, ScriptedSystemDialogs::Kind::OPEN_FILES);
    EXPECT_EQ(fileArea.CurrentView(), CYPFileNavDlg::VIEW_UPLOADS);
    EXPECT_TRUE(fileArea.UploadView()->isVisible());

    ASSERT_TRUE(WaitUntil([&] { return fileArea.UploadView()->Rows().size() == 2; }));
    const TransferRow row = fileArea.UploadView()->Rows()[0];
    EXPECT_EQ(row.name, "a.bin");
    EXPECT_EQ(row.status, "正在加密传输…");
    EXPECT_EQ(row.sizes.substr(row.sizes.find('/')), "/30KB");
    EXPECT_TRUE(fileArea.UploadView()->List()->isVisible());
    // Marking the login again lets the engine take the queued tasks.
    ProcessLogin().loggedIn = true;

    // Done: the upload list empties, the area shows the files again with the new ones.
    ASSERT_TRUE(WaitUntil([&] { return fileArea.CurrentView() == CYPFileNavDlg::VIEW_FILES; }));
    ASSERT_TRUE(WaitUntil([&] { return fileArea.FileListView()->List()->GetItemCount() == 2; }));
    // Both upload at once; the list is in the order they were completed.
    std::vector<std::string> names = RowNames(fileArea.FileListView()->List(), kNameColumn);
    // Sorted so the check does not depend on which upload finished first.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string> { "a.bin", "发票清单.xlsx" }));
    // After completion, neither the engine's upload list nor the transfer database keeps a row.
    EXPECT_TRUE(fileArea.Engine().Uploads().Snapshot().empty());
    EXPECT_TRUE(ProcessTransferDb().ReadUploadRows().empty());
    // The disk lists each upload at CipherSize of its plain size.
    EXPECT_EQ(ProcessFileList().FindByName("a.bin")->size, CipherSize(10239 * 3 + 17));
    EXPECT_EQ(ProcessFileList().FindByName("发票清单.xlsx")->size, CipherSize(5000));
    EXPECT_FALSE(ProcessFileList().FindByName("empty.txt").has_value());
    // isVisibleTo is used because the upload view itself is hidden once the area is back on the
    // files.
    EXPECT_TRUE(fileArea.UploadView()
                    ->GetDlgItem(CYPTransferListDlg::ID_EMPTY_TEXT)
                    ->isVisibleTo(fileArea.UploadView()));
    EXPECT_EQ(fileArea.UploadView()->Item<CMyStatic>(CYPTransferListDlg::ID_EMPTY_TEXT)->Text().toStdString(),
        "您当前没有传输任务~~");
}

TEST_F(FileAreaTest, TwoCheckedFilesDownloadByteIdenticalIntoTheChosenFolder)
{
    // 10239 * 2 + 300 = 20778 bytes. Only rows 0 and 2 are checked, so the middle file must not
    // arrive.
    const std::string first = testfiles::Pattern(10239 * 2 + 300, 6);
    const std::string second = testfiles::Pattern(777, 7);
    PutOnDisk("first.bin", first);
    PutOnDisk("middle.bin", "not wanted");
    PutOnDisk("第二份.txt", second);
    CYPFileNavDlg& fileArea = OpenFileArea();
    CListCtrlCl* list = fileArea.FileListView()->List();
    ASSERT_EQ(list->GetItemCount(), 3);
    ClickCell(list, 0, CYPFileListDlg::COLUMN_CHECK);
    ClickCell(list, 2, CYPFileListDlg::COLUMN_CHECK);
    const std::string folder = sandbox.MakeDir("chosen");
    std::string shownNames;
    std::string sizeText;
    // Set up before the click, because the click blocks inside the modal dialog.
    AnswerLocation(folder, false, &shownNames, &sizeText);
    // The files are listed but wait until their view is shown.
    ProcessLogin().loggedIn = false;
    ClickButton(fileArea, CYPFileNavDlg::ID_DOWNLOAD);
    // The dialog lists the checked names joined by "/", and its size text adds their cipher sizes.
    EXPECT_EQ(shownNames, "first.bin/第二份.txt");
    EXPECT_EQ(sizeText, "文件大小：" + std::to_string(CipherSize(first.size()) + CipherSize(second.size())));
    EXPECT_EQ(fileArea.CurrentView(), CYPFileNavDlg::VIEW_DOWNLOADS);
    ASSERT_EQ(fileArea.DownloadView()->Rows().size(), 2u);
    EXPECT_EQ(fileArea.DownloadView()->Rows()[1].name, "第二份.txt");
    ProcessLogin().loggedIn = true;
    ASSERT_TRUE(WaitUntil([&] { return fileArea.CurrentView() == CYPFileNavDlg::VIEW_FILES; }));
    EXPECT_EQ(platform::ReadWholeFile(folder + "/first.bin"), first);
    EXPECT_EQ(platform::ReadWholeFile(folder + "/第二份.txt"), second);
    EXPECT_FALSE(platform::FileExists(folder + "/middle.bin"));
    // With the remember box unchecked, the config's defaultPath is expected to read "Error".
    EXPECT_EQ(platform::ReadIniValue(ConfigFilePath(), "YPParam", "defaultPath"), "Error");
    // A finished download leaves no row in the transfer database.
    EXPECT_TRUE(ProcessTransferDb().ReadDownloadRows().empty());
}

TEST_F(FileAreaTest, ADownloadOfNothingIsRefused)
{
    CYPFileNavDlg& fileArea = OpenFileArea();
    // The button is disabled without checks; reached anyway it refuses.
    fileArea.SendMessage(framework::WM_SKINBUTTON_CLICK, 0, CYPFileNavDlg::ID_DOWNLOAD);
    const std::vector<TipContent> shown = Tips();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "下载文件");
    EXPECT_EQ(shown[0].message, "网络错误，请稍后再试");
    EXPECT_EQ(shown[0].firstText, "确  认");
    EXPECT_EQ(fileArea.CurrentView(), CYPFileNavDlg::VIEW_FILES);
}

TEST_F(FileAreaTest, DeleteAsksFirstAndCancelKeepsTheFiles)
{
    PutOnDisk("keep.txt", "keep");
    PutOnDisk("gone.txt", "gone");
    CYPFileNavDlg& fileArea = OpenFileArea();
    CListCtrlCl* list = fileArea.FileListView()->List();
    ClickCell(list, 1, CYPFileListDlg::COLUMN_CHECK);
    // The answer is queued before the click, because the box is shown during it. A cancel must
    // leave both the disk and the rows unchanged.
    tips.PushAnswer(framework::IDCANCEL);
    ClickButton(fileArea, CYPFileNavDlg::ID_DELETE);
    ASSERT_EQ(Tips().size(), 1u);
    const TipContent question = Tips()[0];
    EXPECT_EQ(question.title, "删除文件");
    EXPECT_EQ(question.message, "确认要删除选择的文件吗？删除后将无法恢复。");
    // The question box is expected with three buttons, named by its two texts.
    EXPECT_EQ(question.buttons, 3);
    EXPECT_EQ(question.firstText, "确  认");
    EXPECT_EQ(question.secondText, "取消");
    EXPECT_EQ(List().count, 2);
    EXPECT_EQ(list->GetItemCount(), 2);

    tips.PushAnswer(framework::IDOK);
    ClickButton(fileArea, CYPFileNavDlg::ID_DELETE);
    // An OK removes only the checked file, and with no checks left, delete is disabled.
    EXPECT_EQ(RowNames(list, kNameColumn), std::vector<std::string> { "keep.txt" });
    EXPECT_EQ(List().count, 1);
    EXPECT_FALSE(Enabled(CYPFileNavDlg::ID_DELETE));
}

TEST_F(FileAreaTest, CertificatesMissingFromTheDiskAreBackedUpAfterASavedLogin)
{
    const std::string a = "91350100MA8T2K4X1Q";
    const std::string b = "91350200MA2Y7H3N5E";
    // Writes a certificate set on disk for each tax number and lists the certificate. Only A
    // already has a zip on the disk, so only B needs backing up.
    for (const std::string& taxId : { a, b }) {
        certs::test::CertSpec spec;
        spec.taxId = taxId;
        certs::test::WriteCertSet(
            platform::JoinPath(certs::CertificateRoot(), taxId), certs::test::MakeCertDer(spec));
        certs::Cert cert;
        cert.taxId = taxId;
        certificates.PushBack(cert);
    }
    PutOnDisk(a + ".zip", "an older backup of A");
    ProcessLogin().loginSaved = true;
    tips.PushAnswer(framework::IDCANCEL); // the answer changes nothing
    CYPFileNavDlg& fileArea = OpenFileArea();
    // Opening the area consumes the saved-login flag, so the backup runs once per saved login.
    EXPECT_FALSE(ProcessLogin().loginSaved);
    ASSERT_TRUE(WaitUntil([&] { return ProcessFileList().FindByName(b + ".zip").has_value(); }));
    const std::vector<TipContent> shown = Tips();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "上传文件");
    EXPECT_EQ(shown[0].message, "为防止证书文件丢失，系统将为您把证书文件上传到安全云盘。");
    EXPECT_EQ(shown[0].firstText, "确　定");
    EXPECT_EQ(shown[0].secondText, "取　消");
    // The backup zip is built in a folder under the temp directory, and the disk lists it at
    // CipherSize of that zip's bytes. The zip holds four entries.
    const std::string archive = platform::JoinPath(platform::TempDir(), "velmora-certbackup/" + b + ".zip");
    const std::optional<std::string> bytes = platform::ReadWholeFile(archive);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(
        ProcessFileList().FindByName(b + ".zip")->size, CipherSize(static_cast<std::int64_t>(bytes->size())));
    EXPECT_EQ(certs::test::ReadZip(archive).size(), 4u);
    EXPECT_EQ(ListedNames(), (std::vector<std::string> { a + ".zip", b + ".zip" }));

    // Shown again without a new saved login: no second backup.
    fileArea.PrepareFileArea();
    QApplication::processEvents();
    EXPECT_EQ(Tips().size(), 1u);
    EXPECT_TRUE(fileArea.Engine().Uploads().Snapshot().empty());
}

TEST_F(FileAreaTest, PauseResumeAndDeleteFromTheListsWhileTransferring)
{
    const std::string path = MakeFile("big.bin", 10239 * 40, 8);
    CYPFileNavDlg& fileArea = OpenFileArea();
    // Delaying each upload request by 150 ms keeps a 10239 * 40-byte task running long enough to
    // click on.
    server.SetFault(config.yFileUpload, { { "delay", "150" } });
    fileArea.QueueUploads({ path });
    CYPFileUpListDlg* uploads = fileArea.UploadView();
    UploadList& engine = fileArea.Engine().Uploads();
    ASSERT_TRUE(WaitUntil([&] { return !engine.Snapshot().empty() && engine.Snapshot()[0].taken; }));
    ASSERT_TRUE(WaitUntil([&] { return uploads->Rows().size() == 1; }));
    EXPECT_TRUE(uploads->Rows()[0].active);

    ClickCell(uploads->List(), 0, CYPTransferListDlg::COLUMN_PAUSE);
    EXPECT_EQ(engine.Snapshot()[0].state, TASK_PAUSED);
    EXPECT_FALSE(uploads->Rows()[0].active);
    // A pause takes effect when the worker lets go of the task. The database row is then paused,
    // with its uploaded size equal to the engine's service offset.
    ASSERT_TRUE(WaitUntil([&] { return !engine.Snapshot()[0].taken; }));
    const std::vector<UploadRow> paused = ProcessTransferDb().ReadUploadRows();
    ASSERT_EQ(paused.size(), 1u);
    EXPECT_EQ(paused[0].upStatus, TASK_PAUSED);
    EXPECT_EQ(paused[0].upSize, engine.Snapshot()[0].serviceOffset);

    ClickCell(uploads->List(), 0, CYPTransferListDlg::COLUMN_PAUSE);
    EXPECT_EQ(engine.Snapshot()[0].state, TASK_ACTIVE);
    // Resuming makes the task active, and a worker takes it again.
    ASSERT_TRUE(WaitUntil([&] { return engine.Snapshot()[0].taken; }));

    // Cancel on the row's delete question keeps the task. OK then removes it from the engine and
    // the database, the file never reaches the disk, and the area goes back to the files.
    tips.PushAnswer(framework::IDCANCEL);
    ClickCell(uploads->List(), 0, CYPTransferListDlg::COLUMN_DELETE);
    ASSERT_EQ(Tips().size(), 1u);
    EXPECT_EQ(Tips()[0].title, "删除文件");
    EXPECT_EQ(Tips()[0].message, "确定要删除\"big.bin\"吗？");
    EXPECT_EQ(Tips()[0].firstText, "确认删除");
    EXPECT_EQ(Tips()[0].secondText, "取消");
    EXPECT_EQ(engine.Size(), 1u);
    tips.PushAnswer(framework::IDOK);
    ClickCell(uploads->List(), 0, CYPTransferListDlg::COLUMN_DELETE);
    ASSERT_TRUE(WaitUntil([&] { return engine.Size() == 0; }));
    ASSERT_TRUE(WaitUntil([&] { return fileArea.CurrentView() == CYPFileNavDlg::VIEW_FILES; }));
    EXPECT_TRUE(ProcessTransferDb().ReadUploadRows().empty());
    EXPECT_FALSE(ProcessFileList().FindByName("big.bin").has_value());

    // The download list the same way.
    server.ClearFaults();
    PutOnDisk("down.bin", testfiles::Pattern(10239 * 40, 9));
    fileArea.ReloadFileList();
    server.SetFault(config.yFileDown, { { "delay", "150" } });
    const std::string folder = sandbox.MakeDir("dl");
    // AddDownloadTask is expected to return 0 for a file the list knows, placing the download in
    // the given folder.
    ASSERT_EQ(fileArea.Engine().Downloads().AddDownloadTask(
                  ProcessFileList().FindByName("down.bin")->fileId, folder),
        0);
    fileArea.ShowFileView(CYPFileNavDlg::VIEW_DOWNLOADS);
    CYPFileDownListDlg* downloads = fileArea.DownloadView();
    DownloadList& down = fileArea.Engine().Downloads();
    ASSERT_TRUE(WaitUntil([&] { return downloads->Rows().size() == 1 && down.Snapshot()[0].taken; }));
    ClickCell(downloads->List(), 0, CYPTransferListDlg::COLUMN_PAUSE);
    EXPECT_EQ(down.Snapshot()[0].state, TASK_PAUSED);
    ASSERT_TRUE(WaitUntil([&] { return !down.Snapshot()[0].taken; }));
    ClickCell(downloads->List(), 0, CYPTransferListDlg::COLUMN_PAUSE);
    EXPECT_EQ(down.Snapshot()[0].state, TASK_ACTIVE);
    tips.PushAnswer(framework::IDOK);
    ClickCell(downloads->List(), 0, CYPTransferListDlg::COLUMN_DELETE);
    EXPECT_EQ(Tips().back().message, "确定要删除\"down.bin\"吗？");
    ASSERT_TRUE(WaitUntil([&] { return down.Size() == 0; }));
    ASSERT_TRUE(WaitUntil([&] { return fileArea.CurrentView() == CYPFileNavDlg::VIEW_FILES; }));
    EXPECT_TRUE(ProcessTransferDb().ReadDownloadRows().empty());
}

TEST_F(FileAreaTest, ServiceFaultsDuringAnUploadLoseNothing)
{
    const std::string path = MakeFile("faulty.bin", 10239 * 6 + 5, 10);
    CYPFileNavDlg& fileArea = OpenFileArea();
    // Three failed upload requests, then two dropped ones on the next file. Both uploads must
    // still complete, and downloading them back must give files whose MD5 matches the originals.
    server.SetFault(config.yFileUpload, { { "status", "500" }, { "times", "3" } });
    fileArea.QueueUploads({ path });
    ASSERT_TRUE(WaitUntil([&] { return ProcessFileList().FindByName("faulty.bin").has_value(); }));
    server.ClearFaults();
    server.SetFault(config.yFileUpload, { { "drop", "1" }, { "times", "2" } });
    const std::string second = MakeFile("dropped.bin", 10239 * 3 + 1, 11);
    fileArea.QueueUploads({ second });
    ASSERT_TRUE(WaitUntil([&] { return ProcessFileList().FindByName("dropped.bin").has_value(); }));
    server.ClearFaults();

    const std::string folder = sandbox.MakeDir("back");
    for (const char* name : { "faulty.bin", "dropped.bin" })
        ASSERT_EQ(
            fileArea.Engine().Downloads().AddDownloadTask(ProcessFileList().FindByName(name)->fileId, folder),
            0);
    ASSERT_TRUE(WaitUntil([&] { return fileArea.Engine().Downloads().Size() == 0; }));
    EXPECT_EQ(FileMd5(folder + "/faulty.bin"), FileMd5(path));
    EXPECT_EQ(FileMd5(folder + "/dropped.bin"), FileMd5(second));
}

// The queue ring holds 63 paths; more chosen at once wait for room instead of being dropped.
TEST_F(FileAreaTest, EveryChosenOrDroppedFileIsQueued)
{
    std::vector<std::string> paths;
    // 70 files of 20 + i bytes each, more than the ring holds. The test waits until all 70 are
    // listed and the upload list is empty.
    for (int i = 0; i < 70; ++i)
        paths.push_back(MakeFile("many" + std::to_string(i) + ".txt", 20 + i, i));
    CYPFileNavDlg& fileArea = OpenFileArea();
    dialogs.PushAnswer(paths);
    ClickButton(fileArea, CYPFileNavDlg::ID_UPLOAD);
    ASSERT_TRUE(WaitUntil(
        [&] { return ProcessFileList().Count() == 70 && fileArea.Engine().Uploads().Size() == 0; }));

    // Files dropped onto the file list go the same way.
    fileArea.ShowFileView(CYPFileNavDlg::VIEW_FILES);
    QMimeData data;
    data.setUrls({ QUrl::fromLocalFile(QString::fromStdString(MakeFile("拖入.txt", 12, 99))) });
    // A drop reaches the view that accepted the drag's entry.
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(fileArea.FileListView(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(fileArea.FileListView(), &drop);
    EXPECT_EQ(fileArea.CurrentView(), CYPFileNavDlg::VIEW_UPLOADS);
    ASSERT_TRUE(WaitUntil([&] { return ProcessFileList().FindByName("拖入.txt").has_value(); }));
}

TEST_F(FileAreaTest, LogOutStopsTheTransfersAndAsksForTheLoginPages)
{
    CYPFileNavDlg& fileArea = OpenFileArea();
    int asked = 0;
    // Logging out clears the shared login flag and calls the logout callback once.
    fileArea.SetOnLogout([&] { ++asked; });
    ClickButton(fileArea, CYPFileNavDlg::ID_LOGOUT);
    EXPECT_FALSE(ProcessLogin().loggedIn);
    EXPECT_EQ(asked, 1);
    // A queued file waits for the next login.
    fileArea.QueueUploads({ MakeFile("later.txt", 100, 1) });
    // While logged out, a queued upload gets a row, but no worker takes it even after half a
    // second. Preparing the area again lets it upload.
    ASSERT_TRUE(WaitUntil([&] { return fileArea.Engine().Uploads().Size() == 1; }));
    Pump(500);
    EXPECT_FALSE(fileArea.Engine().Uploads().Snapshot()[0].taken);
    fileArea.PrepareFileArea();
    ASSERT_TRUE(WaitUntil([&] { return ProcessFileList().FindByName("later.txt").has_value(); }));
}

// The view returns to the files only when its last task leaves while it is shown, not when it is shown
// after that.
TEST_F(FileAreaTest, ShowingAnEmptiedListKeepsIt)
{
    CYPFileNavDlg& fileArea = OpenFileArea();
    ProcessLogin().loggedIn = false; // nothing moves
    fileArea.QueueUploads({ MakeFile("waits.txt", 100, 1) });
    ASSERT_TRUE(WaitUntil([&] { return fileArea.UploadView()->Rows().size() == 1; }));
    fileArea.ShowFileView(CYPFileNavDlg::VIEW_FILES);
    // The only task is deleted while the upload view is hidden. Showing the view afterwards and
    // pumping events must keep the now empty view in place.
    fileArea.Engine().Uploads().Delete(fileArea.UploadView()->Rows()[0].rowId);
    fileArea.ShowFileView(CYPFileNavDlg::VIEW_UPLOADS);
    Pump(200);
    EXPECT_EQ(fileArea.CurrentView(), CYPFileNavDlg::VIEW_UPLOADS);
    EXPECT_TRUE(fileArea.UploadView()->Rows().empty());
}

} // namespace
