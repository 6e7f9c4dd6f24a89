// The file area: list loading with its popups, the toolbar's actions, the views and the certificate backup.
#include "clouddisk/ui/YPFileNavDlg.h"

#include "certs/CertFacade.h"
#include "clouddisk/CertCloudBackup.h"
#include "clouddisk/CloudFileList.h"
#include "clouddisk/CloudLogin.h"
#include "clouddisk/DownloadSelection.h"
#include "clouddisk/FileAreaTexts.h"
#include "clouddisk/TransferDb.h"
#include "clouddisk/TransferEngine.h"
#include "clouddisk/ui/DroppedFiles.h"
#include "clouddisk/ui/YPDownPathDlg.h"
#include "clouddisk/ui/YPFileDownListDlg.h"
#include "clouddisk/ui/YPFileListDlg.h"
#include "clouddisk/ui/YPFileUpListDlg.h"
#include "config/ParamConfig.h"
#include "controls/BitComboBox.h"
#include "controls/StaticButton.h"
#include "controls/TipDlg.h"
#include "framework/Fonts.h"
#include "framework/QtText.h"
#include "framework/SystemDialogs.h"
#include "framework/UiThread.h"
#include "platform/Paths.h"

#include <QPainter>
#include <QSignalBlocker>

using namespace framework;
using clouddisk::ProcessFileList;
using clouddisk::ProcessLogin;

namespace {

// The views start at the line drawn at y 122 in paintEvent, so each view is 453 - 122 = 331 pixels
// high, the same as CYPFileListDlg::kHeight.
constexpr int kViewTop = 122;
const QColor kToolbarBand(0xFB, 0xFB, 0xFB);
const QColor kLine(0xE6, 0xE6, 0xE6);
const QColor kBandText(0xA7, 0xA7, 0xA7);

// One toolbar button: its control id, its x position, and four image resource ids in the order
// SetImages takes them. Every button shares y 85 and a 66 by 31 size.
struct ToolButton {
    int id;
    int x;
    int images[4]; // normal, over, pressed, disabled
};
// The buttons sit 75 pixels apart, at x 25, 100 and 175.
constexpr ToolButton kToolButtons[] = {
    { CYPFileNavDlg::ID_UPLOAD, 25, { 316, 323, 317, 318 } },
    { CYPFileNavDlg::ID_DOWNLOAD, 100, { 313, 322, 314, 315 } },
    { CYPFileNavDlg::ID_DELETE, 175, { 310, 321, 311, 312 } },
};

// Shows a tip with a single confirm button and returns whatever CTipDlg::Ask returns. Every caller
// here ignores that result.
int Notify(QWidget* owner, const char* title, const char* message)
{
    return CTipDlg::Ask(owner, { title, message, CTipDlg::BUTTON_FIRST, "确  认", {} });
}

} // namespace

// The engine is created in the body before the views, because the upload and download views are
// built on the engine's lists.
CYPFileNavDlg::CYPFileNavDlg(
    QWidget* parent, const ParamConfig& config, const certs::CertFacade& certificates)
    : CDialogBase(parent, Kind::CHILD)
    , m_certificates(certificates)
{
    // The engine works on the process-wide login values, the process-wide file list and the
    // process-wide transfer database. That is the same state the rest of this dialog reads through
    // ProcessLogin and ProcessFileList.
    m_engine = std::make_unique<clouddisk::TransferEngine>(
        config, ProcessLogin(), ProcessFileList(), clouddisk::ProcessTransferDb());
    resize(kWidth, kHeight);

    auto* logout = new CStaticButton(this, ID_LOGOUT);
    logout->SetImages(285, 329, 328);
    logout->setGeometry(650, 26, 97, 28);
    for (const ToolButton& spec : kToolButtons) {
        auto* button = new CStaticButton(this, spec.id);
        button->SetImages(spec.images[0], spec.images[1], spec.images[2], spec.images[3]);
        button->setGeometry(spec.x, 85, 66, 31);
    }
    m_views = new CBitComboBox(this, ID_VIEWS);
    for (const char* entry : { "文件列表", "正在上传", "正在下载" })
        m_views->addItem(ToQt(entry));
    m_views->setGeometry(650, 86, 100, 28);
    // The combo's entries map to views by adding VIEW_FILES, so index 1 shows view 11 (the
    // uploads).
    QObject::connect(
        m_views, &QComboBox::activated, this, [this](int index) { ShowFileView(VIEW_FILES + index); });

    m_fileList = new CYPFileListDlg(this);
    m_uploads = new CYPFileUpListDlg(this, m_engine->Uploads(), m_clock);
    m_downloads = new CYPFileDownListDlg(this, m_engine->Downloads(), m_clock);
    m_fileList->SetOnChecksChanged([this] { UpdateToolbar(); });
    // When a transfer list empties while it is the view being shown, the area falls back to the
    // file list. If the emptied list is not the one shown, nothing changes.
    for (CYPTransferListDlg* list : std::initializer_list<CYPTransferListDlg*> { m_uploads, m_downloads }) {
        list->SetOnEmptied([this, list] {
            if ((list == m_uploads && m_view == VIEW_UPLOADS)
                || (list == m_downloads && m_view == VIEW_DOWNLOADS))
                ShowFileView(VIEW_FILES);
        });
    }
    // Files dropped on the file list or on the upload list take the same path as the files picked
    // with the Upload button.
    auto queue = [this](std::vector<std::string> paths) { QueueUploads(paths); };
    clouddisk::ui::AcceptDroppedFiles(m_fileList, queue);
    clouddisk::ui::AcceptDroppedFiles(m_uploads, queue);

    // A skin button click carries the button's control id in the LParam.
    OnMessage(WM_SKINBUTTON_CLICK, [this](WParam, LParam id) {
        OnButton(static_cast<int>(id));
        return LResult { 0 };
    });
    // A finished upload reloads the list. This callback may run on an upload worker, and
    // ReloadFileList handles that case.
    m_engine->SetUploadCompleted([this] { ReloadFileList(); });
    m_engine->Start();
    ShowFileView(VIEW_FILES);
}

CYPFileNavDlg::~CYPFileNavDlg()
{
    // The workers end before the views and the dialog they post to.
    m_engine->Stop();
}

// Marks the account as logged in, then requests the whole list while holding the list lock. A
// negative result and a canUse of "0" each get their own message. In both cases the area still
// goes on to view 10.
void CYPFileNavDlg::PrepareFileArea()
{
    clouddisk::CloudLogin& login = ProcessLogin();
    login.loggedIn = true;
    clouddisk::FileListBlock block;
    int result = 0;
    {
        std::lock_guard guard(m_listLock);
        result = m_engine->Service().RequestWholeList(login.CurrentMobile(), block);
    }
    if (result < 0)
        Notify(this, "提示", "获取云盘信息失败，请稍后重试！");
    else if (block.canUse == "0")
        Notify(this, "提示", "服务器异常，请稍后重试！");
    // exchange(false) reads the flag and clears it in one step. So a saved login schedules the
    // certificate backup only once, and the backup runs 100 ms later from OnTimer.
    if (login.loginSaved.exchange(false))
        SetTimer(kBackupTimer, kBackupDelayMs);
    ShowFileView(VIEW_FILES);
}

// All three pages are hidden and laid out under the toolbar first, and then only the chosen page
// is refreshed and shown. A number other than 10, 11 or 12 leaves every page hidden and the combo
// unchanged.
void CYPFileNavDlg::ShowFileView(int view)
{
    for (QWidget* page : std::initializer_list<QWidget*> { m_fileList, m_uploads, m_downloads }) {
        page->hide();
        page->setGeometry(0, kViewTop, kWidth, kHeight - kViewTop);
    }
    m_view = view;
    QWidget* shown = nullptr;
    switch (view) {
    case VIEW_FILES:
        FillFileRows();
        shown = m_fileList;
        break;
    case VIEW_UPLOADS:
        m_uploads->Refresh();
        shown = m_uploads;
        break;
    case VIEW_DOWNLOADS:
        m_downloads->Refresh();
        shown = m_downloads;
        break;
    default:
        return;
    }
    {
        // The blocker keeps the combo from emitting any signal while its index is made to follow
        // the view.
        const QSignalBlocker quiet(m_views);
        m_views->setCurrentIndex(view - VIEW_FILES);
    }
    shown->show();
}

// The request's return value and its block are not used here. The rows are read afterwards from
// ProcessFileList by FillFileRows. Off the UI thread, the refill is posted to the dialog's handle
// instead of touching widgets directly.
void CYPFileNavDlg::ReloadFileList()
{
    {
        std::lock_guard guard(m_listLock);
        clouddisk::FileListBlock block;
        m_engine->Service().RequestWholeList(ProcessLogin().CurrentMobile(), block);
    }
    if (IsUiThread())
        FillFileRows();
    else
        Handle().PostClosure([this] { FillFileRows(); });
}

void CYPFileNavDlg::QueueUploads(const std::vector<std::string>& paths)
{
    // New paths go to the back of the queue, so uploads keep the order in which they were picked
    // or dropped.
    m_pendingUploads.insert(m_pendingUploads.end(), paths.begin(), paths.end());
    DrainPendingUploads();
    ShowFileView(VIEW_UPLOADS);
}

// The loop stops at the first path that QueueUpload refuses, and that path stays at the front. For
// example, 70 paths into an empty ring: 63 are accepted and 7 wait, retried every 100 ms until the
// deque is empty, and then the timer is killed.
void CYPFileNavDlg::DrainPendingUploads()
{
    // The ring holds 63 paths; the rest wait here instead of being dropped.
    while (!m_pendingUploads.empty() && m_engine->Queue().QueueUpload(m_pendingUploads.front()))
        m_pendingUploads.pop_front();
    if (m_pendingUploads.empty())
        KillTimer(kQueueTimer);
    else
        SetTimer(kQueueTimer, kQueueRetryMs);
}

// The backup timer is killed before the backup runs, so it fires once. The queue timer keeps
// repeating until DrainPendingUploads kills it.
void CYPFileNavDlg::OnTimer(int id)
{
    if (id == kBackupTimer) {
        KillTimer(kBackupTimer);
        BackUpCertificates();
    } else if (id == kQueueTimer) {
        DrainPendingUploads();
    }
}

// Ids other than these four buttons are ignored.
void CYPFileNavDlg::OnButton(int id)
{
    switch (id) {
    case ID_LOGOUT:
        LogOut();
        break;
    case ID_UPLOAD:
        Upload();
        break;
    case ID_DOWNLOAD:
        Download();
        break;
    case ID_DELETE:
        DeleteChecked();
        break;
    }
}

void CYPFileNavDlg::Upload()
{
    const std::vector<std::string> paths = SystemDialogs().OpenFile(this, {}, true);
    // An empty pick queues nothing and leaves the current view as it is.
    if (!paths.empty())
        QueueUploads(paths);
}

void CYPFileNavDlg::Download()
{
    // The checked file ids are resolved against the process file list. A total of 0 is reported as
    // a network error, and no path dialog is opened.
    const clouddisk::DownloadSelection selection
        = clouddisk::SelectDownloads(m_fileList->CheckedFileIds(), ProcessFileList());
    if (selection.total == 0) {
        Notify(this, "下载文件", "网络错误，请稍后再试");
        return;
    }
    // For each chosen file, the path dialog adds a download task through the engine with that
    // file's id and the chosen folder. The downloads view is shown only when the dialog ends with
    // OK.
    CYPDownPathDlg location(this, selection.idList, selection.names, selection.TotalText(),
        [this](const std::string& fileId, const std::string& folder) {
            return m_engine->Downloads().AddDownloadTask(fileId, folder);
        });
    if (location.DoModal() == IDOK)
        ShowFileView(VIEW_DOWNLOADS);
}

void CYPFileNavDlg::DeleteChecked()
{
    // Nothing is deleted unless the user confirms. After confirming, each checked file is deleted
    // in turn for the current mobile, and the list is then requested again.
    const TipContent question { "删除文件", "确认要删除选择的文件吗？删除后将无法恢复。",
        CTipDlg::BUTTON_BOTH, "确  认", "取消" };
    if (CTipDlg::Ask(this, question) != IDOK)
        return;
    const std::string mobile = ProcessLogin().CurrentMobile();
    for (const std::string& fileId : m_fileList->CheckedFileIds())
        m_engine->Service().DeleteFile(mobile, fileId);
    ReloadFileList();
}

void CYPFileNavDlg::LogOut()
{
    // Clears the process-wide login flag, then hands over to the callback set through SetOnLogout,
    // if there is one.
    ProcessLogin().loggedIn = false;
    if (m_onLogout)
        m_onLogout();
}

void CYPFileNavDlg::BackUpCertificates()
{
    // Collects the tax id of every certificate that At can read; a failed read is skipped.
    std::vector<std::string> taxIds;
    const certs::CertList& certificates = m_certificates.List();
    for (std::size_t index = 0; index < certificates.Count(); ++index) {
        certs::Cert cert;
        if (certificates.At(index, cert))
            taxIds.push_back(cert.taxId);
    }
    // The backup gets the certificate root, the temporary folder, a two-button prompt and a way to
    // add an upload task. Run then works from the collected tax ids and the process file list.
    const clouddisk::CertCloudBackup backup(
        certs::CertificateRoot(), platform::TempDir(),
        [this] {
            CTipDlg::Ask(this,
                { "上传文件", "为防止证书文件丢失，系统将为您把证书文件上传到安全云盘。",
                    CTipDlg::BUTTON_BOTH, "确　定", "取　消" });
        },
        [this](const std::string& path, const std::string& diskName) {
            return m_engine->Uploads().AddUploadTask(path, diskName);
        });
    backup.Run(taxIds, ProcessFileList());
}

// The entries are copied while the lock is held, and the rows are filled after it is released.
void CYPFileNavDlg::FillFileRows()
{
    std::vector<CYPFile> entries;
    {
        // A refill running on an upload worker is read whole, never half done.
        std::lock_guard guard(m_listLock);
        entries = ProcessFileList().Entries();
    }
    m_fileList->FillRows(entries);
    // FillRows adds every row unchecked, so this refresh disables Download and Delete after every
    // refill.
    UpdateToolbar();
    update();
}

// Download and Delete are enabled only while at least one row is checked.
void CYPFileNavDlg::UpdateToolbar()
{
    const bool any = m_fileList->AnyChecked();
    EnableItem(ID_DOWNLOAD, any);
    EnableItem(ID_DELETE, any);
}

// Draws the toolbar band from y 73 to 121, between the lines at 72 and 122. The account text goes
// at y 11 and the used and available space at y 37.
void CYPFileNavDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.fillRect(QRect(0, 73, width(), 49), kToolbarBand);
    painter.setPen(kLine);
    painter.drawLine(0, 72, width(), 72);
    painter.drawLine(0, 122, width(), 122);
    clouddisk::CloudFileList& files = ProcessFileList();
    painter.setFont(FontPx(13));
    painter.setPen(kBandText);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    painter.drawText(
        QRect(25, 11, 560, 18), flags, ToQt(clouddisk::AccountText(ProcessLogin().CurrentMobile())));
    painter.drawText(
        QRect(25, 37, 560, 18), flags, ToQt(clouddisk::SpaceText(files.AlreUse(), files.CanUse())));
}
