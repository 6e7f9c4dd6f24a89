// CImportOldCertifDlg: the automatic search for certificate files on this machine, or the manual choice.
#pragma once

#include "certs/CertImport.h"
#include "certs/ui/CertPopup.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CCertifSResultDlg;
class CMyStatic;
class COpenCertDialogs;
class CStaticButton;

namespace certs {
class CertFacade;
}

class CImportOldCertifDlg : public CCertPopup {
public:
    static constexpr int kResourceId = 224;
    enum ControlId { ID_SEARCH = 1055, ID_MANUAL = 1056, ID_STATUS = 1061 };
    static constexpr int kStopWaitTimer = 1000;
    static constexpr int kStatusTimer = 1001;

    // What the search worker shares with the dialog; it outlives neither, the dialog joins the worker.
    struct SearchState {
        std::atomic<bool> stop { false };
        std::atomic<bool> running { false };
        std::mutex lock;
        std::string status; // the folder being searched, taken by the dialog's status timer
        bool statusChanged = false;
        std::vector<std::string> found;
    };

    // `facade`, `openDialogs` and `manualRows` (the manual choices, kept for the whole run) must outlive it.
    CImportOldCertifDlg(QWidget* parent, certs::CertFacade& facade, COpenCertDialogs& openDialogs,
        std::vector<certs::CertSetRow>& manualRows);
    ~CImportOldCertifDlg() override;

    // "自动搜索证书" and "停止搜索证书".
    void StartSearch();
    void StopSearch();
    bool Searching() const { return m_searching; }
    // True while the worker runs (a stopped search ends at its next check).
    bool WorkerRunning() const { return m_state->running; }
    // "手工指定证书": the choice of the four files, then the result list with the chosen set.
    void ChooseManually();
    // The status line's whole text (the line itself may shorten a long path).
    const QString& StatusText() const { return m_statusText; }

protected:
    void OnButton(int id) override;
    // The close cross and Esc: a running search is stopped and waited for, every 100 ms.
    void OnClose() override;
    void OnTimer(int id) override;
    void PaintBody(QPainter& painter) override;

private:
    void ShowStatus(const std::string& text);
    void TakeStatus();
    void OnSearchDone();
    void SetSearchButton(bool searching);
    // Runs the result list; the search dialog ends with OK once a set was imported through it.
    void RunResults(CCertifSResultDlg& results);

    certs::CertFacade& m_facade;
    COpenCertDialogs& m_openDialogs;
    std::vector<certs::CertSetRow>& m_manualRows;
    std::shared_ptr<SearchState> m_state;
    std::thread m_worker;
    bool m_searching = false;
    bool m_closing = false;
    CStaticButton* m_searchButton;
    CMyStatic* m_status;
    QString m_statusText;
};
