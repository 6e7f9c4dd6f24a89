// The cloud disk's file area, shown to a logged-in user: account and space, log out, the toolbar, and the
// three views (the files, the uploads, the downloads).
#pragma once

#include "clouddisk/TransferClock.h"
#include "framework/DialogBase.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CBitComboBox;
class CYPFileDownListDlg;
class CYPFileListDlg;
class CYPFileUpListDlg;
struct ParamConfig;

namespace certs {
class CertFacade;
}
namespace clouddisk {
class TransferEngine;
}

// Lives as long as the program; its engine's workers run while the logged-in flag is set. Widgets are
// touched on the UI thread only; an upload worker reloads the list through ReloadFileList.
class CYPFileNavDlg : public CDialogBase {
public:
    static constexpr int kResourceId = 270;
    enum ControlId {
        ID_VIEWS = 1073,
        ID_LOGOUT = 1105,
        ID_UPLOAD = 1106,
        ID_DOWNLOAD = 1107,
        ID_DELETE = 1108
    };
    enum View { VIEW_FILES = 10, VIEW_UPLOADS = 11, VIEW_DOWNLOADS = 12 };
    static constexpr int kWidth = 776;
    static constexpr int kHeight = 453;
    static constexpr int kBackupTimer = 2;
    static constexpr int kBackupDelayMs = 100;
    static constexpr int kQueueTimer = 3;
    static constexpr int kQueueRetryMs = 100;

    // Starts the transfer engine for the service of `config` on the process-wide login values, file list
    // and transfer database; the certificate backup goes through the list of `certificates`, which must
    // outlive the area.
    CYPFileNavDlg(QWidget* parent, const ParamConfig& config, const certs::CertFacade& certificates);
    ~CYPFileNavDlg() override;

    // Readies the area for the logged-in account before it is shown: the list, the backup, view 10.
    void PrepareFileArea();
    void ShowFileView(int view);
    int CurrentView() const { return m_view; }
    // Requests the file list again and refills the rows; any thread (an upload worker calls it).
    void ReloadFileList();
    // Puts paths into the upload queue (those that do not fit wait for room), then shows the uploads.
    void QueueUploads(const std::vector<std::string>& paths);
    // Log out asks the cloud container to show its login pages through this.
    void SetOnLogout(std::function<void()> callback) { m_onLogout = std::move(callback); }

    CYPFileListDlg* FileListView() const { return m_fileList; }
    CYPFileUpListDlg* UploadView() const { return m_uploads; }
    CYPFileDownListDlg* DownloadView() const { return m_downloads; }
    clouddisk::TransferEngine& Engine() const { return *m_engine; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void OnTimer(int id) override;

private:
    void OnButton(int id);
    void Upload();
    void Download();
    void DeleteChecked();
    void LogOut();
    void BackUpCertificates();
    void FillFileRows();
    void UpdateToolbar();
    void DrainPendingUploads();

    const certs::CertFacade& m_certificates;
    clouddisk::SteadyTransferClock m_clock;
    std::unique_ptr<clouddisk::TransferEngine> m_engine;
    // Around each file list request and the reading of its result.
    std::mutex m_listLock;
    CYPFileListDlg* m_fileList;
    CYPFileUpListDlg* m_uploads;
    CYPFileDownListDlg* m_downloads;
    CBitComboBox* m_views;
    int m_view = 0;
    std::deque<std::string> m_pendingUploads;
    std::function<void()> m_onLogout;
};
