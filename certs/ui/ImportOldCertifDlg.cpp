// The search dialog. The worker never touches a widget: it leaves the folder being searched in the shared
// state, which a 100 ms timer shows, and posts WM_SEARCH_DONE at its end.
#include "certs/ui/ImportOldCertifDlg.h"

#include "certs/CertFacade.h"
#include "certs/CertImportTips.h"
#include "certs/CertSearch.h"
#include "certs/CertSetChoice.h"
#include "certs/ui/CertWidgets.h"
#include "certs/ui/CertifSResultDlg.h"
#include "certs/ui/ImportCertifDlg.h"
#include "certs/ui/OpenCertDialogs.h"
#include "controls/MyStatic.h"
#include "controls/StaticButton.h"
#include "controls/TipDlg.h"
#include "framework/Fonts.h"
#include "framework/QtText.h"

#include <QPainter>

#include <algorithm>

using namespace certui;
using framework::ToQt;

namespace {

// Width in pixels used both for the status label's rect and for the elision in ShowStatus, so the
// shortened text fits the label.
constexpr int kStatusWidth = 380;

} // namespace

CImportOldCertifDlg::CImportOldCertifDlg(QWidget* parent, certs::CertFacade& facade,
    COpenCertDialogs& openDialogs, std::vector<certs::CertSetRow>& manualRows)
    : CCertPopup(parent, 440, 290, QStringLiteral("导入旧证书"))
    , m_facade(facade)
    , m_openDialogs(openDialogs)
    , m_manualRows(manualRows)
    , m_state(std::make_shared<SearchState>())
    , m_searchButton(MakeButton(this, ID_SEARCH, ToQt(certs::kSearchButtonText), QRect(70, 60, 140, 34)))
    , m_status(MakeLabel(this, ID_STATUS, {}, QRect(30, 110, kStatusWidth, 40), 13, kMuted))
{
    // The manual button is kept by id only: SetSearchButton reaches it through EnableItem, greying
    // it while a search runs.
    MakeButton(this, ID_MANUAL, QStringLiteral("手工指定证书"), QRect(230, 60, 140, 34), false);
    ShowStatus(certs::kSearchStatusFirst);
    // The handler runs OnSearchDone on the dialog's thread, the only place where the worker's
    // found list is read back.
    OnMessage(framework::WM_SEARCH_DONE, [this](framework::WParam, framework::LParam) {
        OnSearchDone();
        return framework::LResult { 0 };
    });
}

CImportOldCertifDlg::~CImportOldCertifDlg()
{
    // The flag is set before the join so a running search ends at its next check instead of
    // running to its end.
    m_state->stop = true;
    if (m_worker.joinable())
        m_worker.join();
}

void CImportOldCertifDlg::SetSearchButton(bool searching)
{
    m_searching = searching;
    m_searchButton->SetText(ToQt(searching ? certs::kStopButtonText : certs::kSearchButtonText));
    EnableItem(ID_MANUAL, !searching);
}

void CImportOldCertifDlg::StartSearch()
{
    // A worker from an earlier run must be joined first, since assigning to a joinable std::thread
    // ends the program.
    if (m_worker.joinable())
        m_worker.join(); // a stopped worker ends at its next check of the flag
    // A new SearchState per run clears the previous run's stop flag, status and found list; the
    // lambda's copy of the shared_ptr keeps the state alive for the worker.
    m_state = std::make_shared<SearchState>();
    // Set before the thread starts, so WorkerRunning() is already true right after StartSearch
    // returns.
    m_state->running = true;
    SetSearchButton(true);
    // The worker judges against a copy of the list: the page may rebuild the list while it runs.
    m_worker = std::thread([state = m_state, handle = Handle(), listed = m_facade.List()]() mutable {
        // The snapshot facade gets no control and the copied list, so the search judges against
        // the list as it was at the start.
        certs::CertFacade snapshot(nullptr, listed);
        certs::CertSearch search(
            snapshot,
            [&state](const std::string& text) {
                std::lock_guard guard(state->lock);
                state->status = text;
                state->statusChanged = true;
            },
            state->stop);
        search.Run();
        {
            // The found list is complete before the message is posted, so OnSearchDone reads every
            // path.
            std::lock_guard guard(state->lock);
            for (const certs::CertCandidate& candidate : search.Found())
                state->found.push_back(candidate.path);
        }
        handle.PostMessage(framework::WM_SEARCH_DONE, 0, 0);
        state->running = false;
    });
    // The status timer polls the shared state every 100 ms until OnSearchDone kills it.
    SetTimer(kStatusTimer, 100);
}

void CImportOldCertifDlg::StopSearch()
{
    // Only the flag is set here; the worker is joined on the next StartSearch or in the
    // destructor, so the dialog does not block.
    m_state->stop = true;
    SetSearchButton(false);
    ShowStatus(certs::kSearchStopped);
}

void CImportOldCertifDlg::ShowStatus(const std::string& text)
{
    // Long folder paths keep their start and end.
    m_statusText = ToQt(text);
    // The same 13 px font as the label, so the measured width matches what is drawn.
    const QFontMetrics metrics(framework::FontPx(13));
    m_status->SetText(metrics.elidedText(m_statusText, Qt::ElideMiddle, kStatusWidth));
}

void CImportOldCertifDlg::TakeStatus()
{
    std::string text;
    {
        std::lock_guard guard(m_state->lock);
        // Nothing new since the last take: the shown text stays.
        if (!m_state->statusChanged)
            return;
        m_state->statusChanged = false;
        text = m_state->status;
    }
    // After a stop the worker's last folders no longer show.
    if (!m_state->stop)
        ShowStatus(text);
}

void CImportOldCertifDlg::OnSearchDone()
{
    KillTimer(kStatusTimer);
    TakeStatus();
    // After a stop the button was already reset by StopSearch or is reset by the stop-wait timer.
    if (!m_state->stop)
        SetSearchButton(false);
    // While closing no results are shown; OnTimer ends the dialog instead.
    if (m_closing)
        return;
    std::vector<std::string> found;
    {
        std::lock_guard guard(m_state->lock);
        found = m_state->found;
    }
    if (found.empty())
        return;
    CCertifSResultDlg results(this, m_facade);
    for (const std::string& folder : found) {
        // A false from AddRow ends the filling; the rows added so far are still shown.
        if (!results.AddRow(folder))
            break;
    }
    RunResults(results);
}

void CImportOldCertifDlg::RunResults(CCertifSResultDlg& results)
{
    if (m_openDialogs.Run(results) == framework::IDOK && results.LastOutcome() == 0)
        EndDialog(framework::IDOK);
}

void CImportOldCertifDlg::ChooseManually()
{
    CImportCertifDlg choice(this);
    if (m_openDialogs.Run(choice) != framework::IDOK)
        return;
    CCertifSResultDlg results(this, m_facade);
    // The list starts from the manual rows of earlier choices, and the new set is added to them.
    results.SetRows(m_manualRows);
    if (!results.AddRow(certs::ChosenFolder(choice.Paths()))) {
        // A refused set leaves m_manualRows unchanged.
        CTipDlg::Ask(this, certs::ManualImportRefused());
        return;
    }
    RunResults(results);
    // The rows stay for the next manual choice, except the sets imported now.
    m_manualRows = results.Rows();
    // Rows whose path is in Imported() go; e.g. rows A, B, C with B imported leave A and C for the
    // next choice.
    std::erase_if(m_manualRows, [&](const certs::CertSetRow& row) {
        const std::vector<std::string>& imported = results.Imported();
        return std::find(imported.begin(), imported.end(), row.path) != imported.end();
    });
}

void CImportOldCertifDlg::OnButton(int id)
{
    if (id == ID_SEARCH) {
        if (m_searching)
            StopSearch();
        else
            StartSearch();
    } else if (id == ID_MANUAL) {
        ChooseManually();
    }
}

void CImportOldCertifDlg::OnClose()
{
    // A second close while waiting is ignored, so only one stop-wait timer runs.
    if (m_closing)
        return;
    m_closing = true;
    m_state->stop = true;
    // The dialog ends only once the worker has cleared running, checked by OnTimer every 100 ms.
    SetTimer(kStopWaitTimer, 100);
}

void CImportOldCertifDlg::OnTimer(int id)
{
    if (id == kStatusTimer) {
        TakeStatus();
        return;
    }
    // Other ids are ignored; while the worker still runs, the stop wait tries again at the next
    // tick.
    if (id != kStopWaitTimer || m_state->running)
        return;
    KillTimer(kStopWaitTimer);
    ShowStatus(certs::kSearchStopped);
    SetSearchButton(false);
    EndDialog(framework::IDCANCEL);
}

void CImportOldCertifDlg::PaintBody(QPainter& painter)
{
    painter.setPen(framework::ToQColor(kInk));
    painter.setFont(framework::FontPx(13, 600));
    painter.drawText(QRect(30, 168, 380, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("温馨提示："));
    painter.setFont(framework::FontPx(13));
    painter.setPen(framework::ToQColor(kMuted));
    const QString lines[] = {
        QStringLiteral("1 自动搜索证书功能可搜索本机所有可导入到证书助手中"),
        QStringLiteral("   的证书文件"),
        QStringLiteral("2 手工指定证书需手工选择导入证书的位置"),
    };
    // The tip lines start below the heading's rect and are 22 px apart.
    int y = 192;
    for (const QString& line : lines) {
        painter.drawText(QRect(30, y, 390, 20), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += 22;
    }
}
