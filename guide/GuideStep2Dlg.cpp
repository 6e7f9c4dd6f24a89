// The automatic search page: worker thread, status line, message 1125 and the found list.
#include "guide/GuideStep2Dlg.h"

#include "controls/MyStatic.h"
#include "framework/QtText.h"
#include "guide/GuideCertList.h"
#include "guide/GuideImport.h"
#include "guide/GuideSearchRules.h"

using namespace framework;

// The worker is built with the guide's rules but is not started here; StartSearch starts it.
CGuideStep2Dlg::CGuideStep2Dlg(QWidget* parent, certs::CertFacade& facade)
    : CGuidePage(parent)
    , m_facade(facade)
    , m_status(AddLabel(ID_STATUS, "", QRect(40, 64, kWidth - 80, 22), Style::NOTE))
    , m_list(new CGuideCertList(this, ID_LIST, kWidth - 80))
    , m_worker(facade, guide::GuideSearchRules())
{
    AddLabel(ID_HEADING, "自动搜索已有证书的证书文件", QRect(40, 24, kWidth - 80, 30), Style::TITLE);
    AddLabel(ID_CAPTION, "以下为自动搜索到的证书文件，请您勾选需要导入的证书：",
        QRect(40, 100, kWidth - 80, 24), Style::TEXT);
    m_list->setGeometry(40, 130, kWidth - 80, 220);
    // The worker's done callback posts this message, so it is handled on the page's thread, with
    // the count in WParam.
    OnMessage(WM_SEARCH_DONE, [this](WParam found, LParam) {
        OnSearchDone(static_cast<std::size_t>(found));
        return LResult { 0 };
    });
}

CGuideStep2Dlg::~CGuideStep2Dlg() = default;

void CGuideStep2Dlg::StartSearch()
{
    // Start's result is ignored: a second StartSearch returns false and leaves the running search
    // alone.
    const DialogHandle page = Handle();
    // The worker never touches a widget: the status and the end travel to the page as messages.
    m_worker.Start(
        [this, page](
            const std::string& text) { page.PostClosure([this, text] { m_status->SetText(ToQt(text)); }); },
        [page](std::size_t found) { page.PostMessage(WM_SEARCH_DONE, found, 0); });
}

QString CGuideStep2Dlg::Status() const
{
    return m_status->Text();
}

void CGuideStep2Dlg::OnSearchDone(std::size_t found)
{
    std::vector<std::string> folders;
    // Finish joins the worker, which has already called done by then. Only the paths are kept;
    // each folder's row is then read again by GuideRows.
    for (const certs::CertCandidate& candidate : m_worker.Finish())
        folders.push_back(candidate.path);
    // m_rows keeps the list's order, so ReadChecks can later map list row i to m_rows[i].
    m_rows = guide::GuideRows(folders);
    m_list->SetRows(m_rows);
    m_done = true;
    // The owner is told, with the same count, only after the list is filled and m_done is set.
    SendToOwner(this, WM_SEARCH_DONE, found, 0);
}

int CGuideStep2Dlg::ImportChecked()
{
    // The user's ticks overwrite the checked flags before import. The result counts only the sets
    // that imported.
    m_list->ReadChecks(m_rows);
    return guide::ImportCheckedSets(m_facade, m_rows);
}
