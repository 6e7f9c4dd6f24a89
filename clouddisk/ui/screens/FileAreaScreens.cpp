// The file area against the demo environment: the demo account logged in, files put on its disk.
#include "clouddisk/ui/screens/FileAreaScreens.h"

#include "certs/CertFacade.h"
#include "clouddisk/CloudFileList.h"
#include "clouddisk/CloudLogin.h"
#include "clouddisk/CloudService.h"
#include "clouddisk/FileMd5.h"
#include "clouddisk/ServiceClientPoster.h"
#include "clouddisk/TransferDb.h"
#include "clouddisk/TransferEngine.h"
#include "clouddisk/tests/DiskFiles.h"
#include "clouddisk/ui/YPDownPathDlg.h"
#include "clouddisk/ui/YPFileDownListDlg.h"
#include "clouddisk/ui/YPFileListDlg.h"
#include "clouddisk/ui/YPFileNavDlg.h"
#include "clouddisk/ui/YPFileUpListDlg.h"
#include "controls/ListCtrlCl.h"
#include "net/ServiceClient.h"
#include "platform/Paths.h"
#include "screens/ScreenContext.h"

#include <memory>

namespace clouddisk::screens {
namespace {

constexpr const char* kDemoMobile = "13800138000";
constexpr int kSlowPieceMs = 250;

// Content that looks like a file of `size` bytes.
std::string Content(std::size_t size, char seed)
{
    // Each byte is seed + (i * 131 % 251). For example, at i = 2, 262 % 251 = 11, so the byte is
    // seed + 11; the pattern repeats every 251 bytes.
    std::string content(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        content[i] = static_cast<char>(seed + i * 131 % 251);
    return content;
}

class FileAreaScenes {
public:
    explicit FileAreaScenes(::screens::ScreenContext& context)
        : m_context(context)
        , m_demo(context.Demo())
    {
    }

    void Render()
    {
        // Without a logged-in demo account, none of the scenes is rendered.
        if (!LogIn())
            return;
        RenderFileList();
        RenderEmptyViews();
        RenderUploads();
        RenderDownloads();
        RenderDownloadLocation();
    }

private:
    bool LogIn()
    {
        const std::string password
            = m_demo.Service()
                  .AdminGetJson("/admin/cloud/account", { { "mobile", kDemoMobile } })["password"]
                  .asString();
        // Only a return value of 1 counts as logged in.
        if (m_cloud.LoginWithPassword(kDemoMobile, password) != 1) {
            m_context.Fail("the demo cloud account did not log in");
            return false;
        }
        ProcessLogin().SetCurrentMobile(kDemoMobile);
        return true;
    }

    // A fresh transfer database for each scene, so that no scene sees another's tasks.
    void OpenDatabase(const std::string& name)
    {
        // Closing first makes the new file replace whatever database the previous scene used.
        ProcessTransferDb().CloseTransferDb();
        ProcessTransferDb().OpenTransferDb(m_demo.Sandbox().Path(name + ".db"));
    }

    void PutOnDisk(const std::string& name, const std::string& content)
    {
        if (!testfiles::PutOnDisk(m_cloud, kDemoMobile, name, content))
            m_context.Fail("the demo file " + name + " did not reach the disk");
    }

    std::string LocalFile(const std::string& name, std::size_t size, char seed)
    {
        m_demo.Sandbox().WriteFile("local/" + name, Content(size, seed));
        return m_demo.Sandbox().Path("local/" + name);
    }

    std::unique_ptr<CYPFileNavDlg> OpenArea()
    {
        // The area gets m_certificates, whose list is empty.
        auto area = std::make_unique<CYPFileNavDlg>(nullptr, m_demo.Config(), m_certificates);
        area->PrepareFileArea();
        return area;
    }

    void RenderFileList()
    {
        OpenDatabase("files");
        const std::pair<const char*, std::size_t> files[] = {
            { "2023年度企业所得税汇算清缴报告.pdf", 1843200 },
            { "增值税发票汇总表.xlsx", 286720 },
            { "91350100MA8T2K4X1Q.zip", 9216 },
            { "员工社保缴纳明细.docx", 53248 },
            { "会议纪要.txt", 2100 },
        };
        // Seeds 'a' to 'e', one per file, so the five contents differ.
        char seed = 'a';
        for (const auto& [name, size] : files)
            PutOnDisk(name, Content(size, seed++));
        std::unique_ptr<CYPFileNavDlg> area = OpenArea();
        CListCtrlCl* list = area->FileListView()->List();
        if (list->GetItemCount() != 5)
            m_context.Fail("the file list does not show the five demo files");
        // The first two rows are checked directly in the list control; the message below then
        // makes the file view react as if it had been clicked.
        for (int row : { 0, 1 })
            list->SetCellFlag(row, CYPFileListDlg::COLUMN_CHECK, true);
        // The toolbar follows the checks as after a click.
        area->FileListView()->SendMessage(framework::WM_LIST_CELL_CLICK, CYPFileListDlg::COLUMN_CHECK, 0);
        m_context.Save(*area, "clouddisk-filelist");
    }

    void RenderEmptyViews()
    {
        OpenDatabase("empty");
        std::unique_ptr<CYPFileNavDlg> area = OpenArea();
        area->ShowFileView(CYPFileNavDlg::VIEW_UPLOADS);
        m_context.Save(*area, "clouddisk-uploads-empty");
    }

    // A file moved away since the last run (open failure), a paused upload part-way, and a running one
    // slowed down so that its speed and time left show.
    void RenderUploads()
    {
        OpenDatabase("uploads");
        TransferDb& db = ProcessTransferDb();
        const std::string missing = LocalFile("年度财务报表.xlsx", 4096, 'm');
        // Inserted while the file still exists so its MD5 can be computed. The rename below then
        // moves the file away, so opening it fails.
        db.InsertUploadRow(FileMd5(missing).value_or(""), missing, "年度财务报表.xlsx", 4096, 0, 1);
        platform::MakeDirs(m_demo.Sandbox().Path("moved"));
        std::rename(missing.c_str(), m_demo.Sandbox().Path("moved/年度财务报表.xlsx").c_str());
        // The paused row's file is 10239 * 30 = 307170 bytes.
        const std::string paused = LocalFile("合同扫描件.pdf", 10239 * 30, 'p');
        db.InsertUploadRow(FileMd5(paused).value_or(""), paused, "合同扫描件.pdf", 10239 * 30, 10240 * 12, 0);
        // Every upload request is delayed by 250 ms, so the queued 10239 * 200 = 2047800-byte file
        // is still running when the screen is saved.
        m_demo.Service().SetFault(m_demo.Config().yFileUpload, { { "delay", std::to_string(kSlowPieceMs) } });
        std::unique_ptr<CYPFileNavDlg> area = OpenArea();
        area->QueueUploads({ LocalFile("企业证书备份.zip", 10239 * 200, 'r') });
        // Long enough for two redraws of a running transfer: its time left then shows.
        ::screens::ScreenContext::Settle(3600);
        const std::vector<TransferRow>& rows = area->UploadView()->Rows();
        // The queued upload is expected last, after the two rows from the database, and with its
        // time left already filled in.
        if (rows.size() != 3 || rows[2].timeLeft.empty())
            m_context.Fail("the upload view does not show a running row with time left beside the others");
        m_context.Save(*area, "clouddisk-uploads");
        m_demo.Service().ClearFaults();
        // The running upload is deleted so it does not carry on into later scenes; with no rows,
        // id 0 is passed.
        area->Engine().Uploads().Delete(rows.empty() ? 0 : rows.back().rowId);
    }

    void RenderDownloads()
    {
        OpenDatabase("downloads");
        std::unique_ptr<CYPFileNavDlg> area = OpenArea();
        // The report was put on the disk by RenderFileList. If it is not found, no task is added.
        const std::optional<CYPFile> file
            = ProcessFileList().FindByName("2023年度企业所得税汇算清缴报告.pdf");
        // The same 250 ms delay per download request keeps the transfer running for the
        // screenshot.
        m_demo.Service().SetFault(m_demo.Config().yFileDown, { { "delay", std::to_string(kSlowPieceMs) } });
        const std::string folder = m_demo.Sandbox().MakeDir("downloads");
        if (file)
            area->Engine().Downloads().AddDownloadTask(file->fileId, folder);
        area->ShowFileView(CYPFileNavDlg::VIEW_DOWNLOADS);
        ::screens::ScreenContext::Settle(3600);
        m_context.Save(*area, "clouddisk-downloads");
        m_demo.Service().ClearFaults();
    }

    void RenderDownloadLocation()
    {
        // The callback always returns 0; the dialog is only drawn, never confirmed.
        CYPDownPathDlg dialog(nullptr, "1,2,", "2023年度企业所得税汇算清缴报告.pdf/增值税发票汇总表.xlsx",
            "2140176", [](const std::string&, const std::string&) { return std::int64_t { 0 }; });
        m_context.Save(dialog, "clouddisk-download-location");
    }

    ::screens::ScreenContext& m_context;
    ::screens::DemoEnvironment& m_demo;
    // The client, poster, file list and service are built in declaration order, each from the
    // members before it. m_demo must already be set when m_client is built.
    net::ServiceClient m_client { m_demo.Config() };
    ServiceClientPoster m_poster { m_client };
    CloudFileList m_files;
    CloudService m_cloud { m_demo.Config(), m_poster, m_files };
    certs::CertList m_noCertificates;
    certs::CertFacade m_certificates { nullptr, m_noCertificates };
};

} // namespace

void RenderFileAreaScreens(::screens::ScreenContext& context)
{
    // Without a ready demo environment, the whole file area is skipped.
    if (!context.Demo().Ready())
        return;
    FileAreaScenes(context).Render();
    // The process login and the transfer database are reset so that nothing from these scenes
    // reaches later screens.
    ProcessLogin().loggedIn = false;
    ProcessTransferDb().CloseTransferDb();
}

} // namespace clouddisk::screens
