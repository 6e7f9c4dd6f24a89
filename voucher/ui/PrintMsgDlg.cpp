// The voucher page: controls, the query on its worker, the painted table, printing and the report.
#include "voucher/ui/PrintMsgDlg.h"

#include "voucher/ui/PrintDlg.h"
#include "voucher/ui/PrinterDevice.h"
#include "voucher/ui/VoucherSkin.h"

#include "voucher/AuthenticatedTaxpayer.h"
#include "voucher/PrintReport.h"
#include "voucher/VoucherPrinting.h"

#include "controls/BitComboBox.h"
#include "controls/ListCtrlCl.h"
#include "controls/MyCheckBox.h"
#include "controls/MyStatic.h"
#include "controls/PictureEx.h"
#include "controls/TipDlg.h"
#include "framework/Colour.h"
#include "framework/Fonts.h"
#include "framework/QtText.h"
#include "framework/Resources.h"
#include "platform/Clock.h"

#include <QPainter>

#include <array>

using namespace framework;
using voucher::VoucherPage;

namespace {

// Prepare uses this timer id to start the first query from the event loop, and OnTimer ignores any
// other id.
constexpr int kQueryTimer = 1;
// Resource ids that paintEvent draws: the seal in the list state, and the banner and its emblem in
// the querying state.
constexpr int kSeal = 255;
constexpr int kBanner = 264;
constexpr int kBannerEmblem = 265;
constexpr ColorRef kCompanyColour = RgbHex(0x075A6B);
constexpr ColorRef kTextColour = RgbHex(0x333333);
constexpr ColorRef kGreyColour = RgbHex(0x999999);
constexpr ColorRef kLineColour = RgbHex(0x666666);
constexpr ColorRef kPeriodFrame = RgbHex(0xD7D7D7);
// The period combo box sits one pixel inside this rect at its top left, and paintEvent draws the
// rect as a grey frame in every state.
const QRect kPeriodFrameRect(QPoint(143, 46), QPoint(257, 74));

// The width of a list column, and the x at which paintEvent draws its header text at y 165,
// because the list's own header is hidden.
struct ListColumn {
    int width;
    int headerX;
    const char* header;
};
// Columns in table order; for example the second column is 70 pixels wide and its header is drawn
// at x 167, and FillPage reads kColumns cells from each row.
constexpr std::array<ListColumn, VoucherPage::kColumns> kListColumns = { {
    { 140, 30, "系统票税号" },
    { 70, 167, "税(费)种" },
    { 150, 235, "税(品)目" },
    { 135, 388, "所属日期(年/月/日)" },
    { 70, 523, "实缴金额" },
    { 90, 593, "缴款日期" },
    { 120, 672, "备注" },
} };

// The controls that show the list and its texts: visible in state 1 only.
constexpr std::array<int, 8> kTableControls = { CPrintMsgDlg::ID_LIST, CPrintMsgDlg::ID_NUMBER_TEXT,
    CPrintMsgDlg::ID_AUTHORITY_TEXT, CPrintMsgDlg::ID_NAME_TEXT, CPrintMsgDlg::ID_ACCOUNT_TEXT,
    CPrintMsgDlg::ID_AMOUNT_TEXT, CPrintMsgDlg::ID_AUTHORITY_CAPTION, CPrintMsgDlg::ID_NOTE };
// 1079 to 1083, in the order of VoucherPage::HeaderTexts.
constexpr std::array<int, 5> kHeaderControls
    = { CPrintMsgDlg::ID_NUMBER_TEXT, CPrintMsgDlg::ID_AUTHORITY_TEXT, CPrintMsgDlg::ID_NAME_TEXT,
          CPrintMsgDlg::ID_ACCOUNT_TEXT, CPrintMsgDlg::ID_AMOUNT_TEXT };

// The label belongs to its parent widget, and callers later find it by its id through
// Item<CMyStatic> rather than through the returned pointer.
CMyStatic* MakeText(
    QWidget* parent, int id, const QRect& geometry, const QString& text, ColorRef colour, int pixels = 12)
{
    auto* label = new CMyStatic(parent, id, text);
    label->SetTextColour(colour);
    label->SetFont(pixels);
    label->setGeometry(geometry);
    return label;
}

// The box is aligned left and top, so x and y give the top left corner of a single line of text.
void DrawTextAt(QPainter& painter, int x, int y, const QString& text)
{
    painter.drawText(QRect(x, y, 400, 40), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

} // namespace

// m_query is declared after m_service and the controls, so it is constructed after m_service,
// which it is given, and after the controls its callbacks update.
CPrintMsgDlg::CPrintMsgDlg(QWidget* parent)
    : CDialogBase(parent, Kind::CHILD)
    , m_period(new CBitComboBox(this, ID_PERIOD))
    , m_useCache(new CMyCheckBox(this, ID_USE_CACHE))
    , m_list(new CListCtrlCl(this, ID_LIST))
    , m_busy(new CPictureEx(this, ID_BUSY))
    , m_query(
          m_service, [] { return platform::NowLocal(); },
          [handle = Handle(), this](VoucherPage::DisplayState state, const std::string& status) {
              // The report is wrapped in a closure and posted through the page's handle, so
              // OnProgress runs from the page's message handling; state and status are captured by
              // value so they outlive the caller's copies.
              handle.PostClosure([this, state, status] { OnProgress(state, status); });
          },
          [handle = Handle(), this](VoucherPage::DisplayState state) {
              handle.PostClosure([this, state] { OnQueryFinished(state); });
          })
{
    MakeText(this, ID_COMPANY, QRect(29, 16, 620, 28), {}, kCompanyColour, 16);
    MakeText(
        this, ID_PERIOD_CAPTION, QRect(29, 46, 112, 28), QStringLiteral("选择打印征期："), kTextColour, 14);
    MakeText(this, ID_CACHE_CAPTION, QRect(438, 49, 280, 20), QStringLiteral("使用缓存查询数据效率更高"),
        kGreyColour, 13);
    MakeText(this, ID_NUMBER_TEXT, QRect(29, 100, 300, 19), {}, kTextColour);
    MakeText(this, ID_AUTHORITY_TEXT, QRect(375, 100, 300, 19), {}, kTextColour);
    MakeText(this, ID_NAME_TEXT, QRect(29, 119, 300, 19), {}, kTextColour);
    MakeText(this, ID_ACCOUNT_TEXT, QRect(375, 119, 300, 19), {}, kTextColour);
    MakeText(this, ID_AMOUNT_TEXT, QRect(29, 305, 400, 19), {}, kTextColour);
    MakeText(this, ID_AUTHORITY_CAPTION, QRect(39, 352, 80, 19), QStringLiteral("税务机关"), kTextColour, 13);
    MakeText(this, ID_NOTE, QRect(232, 338, 510, 55),
        QStringLiteral(
            "说明：本缴款凭证仅作为纳税人记账核算凭证使用，电子缴款的，需与银行对账单电子划缴记录核对"
            "一致方有效。纳税人如需汇总开具正式完税证明，请凭税务登记证或身份证明到主管税务机关开具。"),
        kTextColour);

    using voucher::ui::MakeTextButton;
    MakeTextButton(this, ID_QUERY, QStringLiteral("重新查询"), QRect(269, 46, 89, 28));
    MakeTextButton(this, ID_LOGOUT, QStringLiteral("注销认证"), QRect(668, 16, 89, 28));
    MakeTextButton(this, ID_PRINT, QStringLiteral("打印报税凭证"), QRect(326, 415, 119, 28));

    m_period->setGeometry(kPeriodFrameRect.adjusted(1, 1, 0, 0));
    // The combo box lists the page's periods in order, because StartQuery passes the selected
    // index back to the query.
    for (const std::string& period : m_query.Page().Periods())
        m_period->addItem(ToQt(period));
    // The index is set before the connection on the next line, so choosing the first period here
    // starts no query.
    m_period->setCurrentIndex(0);
    // Each later change of period asks for a query, and RequestQuery defers it while a query or
    // printing is under way.
    QObject::connect(m_period, &QComboBox::currentIndexChanged, this, [this](int) { RequestQuery(); });
    m_useCache->setGeometry(408, 50, 20, 20);
    // The box starts checked, and StartQuery reads its value for each query.
    m_useCache->SetCheck(true);

    m_list->setGeometry(25, 184, 716, 97);
    // With the header hidden, paintEvent draws the column captions above the list instead.
    m_list->SetHeaderVisible(false);
    // Texts start under the painted column headers, and "企业所得税" fits its 70 pixels.
    m_list->SetTextStyle(12, 3);
    for (const ListColumn& column : kListColumns)
        m_list->InsertColumn(ToQt(column.header), column.width);
    m_busy->setGeometry(323, 250, 130, 48);
    m_busy->Load(kBusyAnimation);

    // A button click carries the control id in LParam; ids other than these three are ignored and
    // the handler still returns 0.
    OnMessage(WM_SKINBUTTON_CLICK, [this](WParam, LParam id) {
        switch (id) {
        case ID_QUERY:
            RequestQuery();
            break;
        case ID_LOGOUT:
            OnLogout();
            break;
        case ID_PRINT:
            OnPrint();
            break;
        }
        return LResult { 0 };
    });
    // At this point m_state is QUERYING and m_querying is false, so ShowState hides both the table
    // controls and the busy picture.
    ShowState();
}

void CPrintMsgDlg::Prepare()
{
    // ShowPage calls Prepare before it shows the page, so the 10 ms timer starts the query only
    // after the page is visible.
    Item<CMyStatic>(ID_COMPANY)->SetText(ToQt("企业名称：" + voucher::AuthenticatedCompanyName()));
    SetTimer(kQueryTimer, 10);
}

void CPrintMsgDlg::OnTimer(int id)
{
    if (id != kQueryTimer)
        return;
    // The timer is killed first so that it fires only once per Prepare.
    KillTimer(kQueryTimer);
    RequestQuery();
}

void CPrintMsgDlg::StopQuery()
{
    // StopQuery leaves m_querying set; it is cleared when OnQueryFinished later arrives with the
    // QUERYING state.
    KillTimer(kQueryTimer);
    m_queryWanted = false;
    m_query.Stop();
}

void CPrintMsgDlg::RequestQuery()
{
    // A single flag holds every deferred request, so two period changes during one query lead to
    // one more query, which reads the period selected at the time it starts.
    if (m_querying || m_printing) {
        m_queryWanted = true;
        return;
    }
    StartQuery();
}

void CPrintMsgDlg::StartQuery()
{
    // The flag is set before Start and cleared in OnQueryFinished, and the old rows are removed
    // before any new state arrives.
    m_querying = true;
    m_list->DeleteAllItems();
    m_query.Start(m_period->currentIndex(), m_useCache->GetCheck());
}

void CPrintMsgDlg::OnProgress(VoucherPage::DisplayState state, const std::string& status)
{
    // The end of the query shows its results once the page holds them.
    if (state != VoucherPage::QUERYING)
        return;
    // Only QUERYING reports change the state and status shown; because m_querying is set,
    // ShowState then shows the busy picture.
    m_state = state;
    m_status = status;
    ShowState();
    update();
}

void CPrintMsgDlg::OnQueryFinished(VoucherPage::DisplayState state)
{
    // The flag is cleared first so that ShowState, or a restarted query, sees that this query has
    // ended.
    m_querying = false;
    // A deferred request discards this result and queries again, and m_state stays as it was until
    // the new query reports.
    if (m_queryWanted) {
        m_queryWanted = false;
        StartQuery();
        return;
    }
    // Finishing in the QUERYING state means the query was stopped: the last state and status are
    // kept, and the busy picture goes because m_querying is now false.
    if (state == VoucherPage::QUERYING) { // stopped
        ShowState();
        return;
    }
    m_state = state;
    // The status is taken from the page rather than from a progress report.
    m_status = m_query.Page().StatusText();
    // Only LIST_SHOWN fills the list; in any other end state the list stays empty, as StartQuery
    // left it.
    if (state == VoucherPage::LIST_SHOWN)
        FillPage();
    ShowState();
    update();
    if (state == VoucherPage::QUERY_FAILED)
        voucher::ui::ShowTip(this, VoucherPage::kFailureTitle, VoucherPage::kFailureText);
}

void CPrintMsgDlg::FillPage()
{
    const VoucherPage& page = m_query.Page();
    m_list->DeleteAllItems();
    for (const auto& row : page.Rows()) {
        // The first cell of a row creates the item, and cells 1 to kColumns - 1 are then set by
        // column index.
        const int at = m_list->InsertItem(-1, ToQt(row[0]));
        for (int column = 1; column < VoucherPage::kColumns; ++column)
            m_list->SetItemText(at, column, ToQt(row[static_cast<std::size_t>(column)]));
    }
    // The header texts come in the order of kHeaderControls, so text i goes to control i for all
    // five.
    const auto texts = page.HeaderTexts();
    for (std::size_t i = 0; i < kHeaderControls.size(); ++i)
        Item<CMyStatic>(kHeaderControls[i])->SetText(ToQt(texts[i]));
}

void CPrintMsgDlg::ShowState()
{
    // The table controls are visible only in LIST_SHOWN and hidden in every other state.
    for (int id : kTableControls)
        ShowItem(id, m_state == VoucherPage::LIST_SHOWN);
    // Both conditions are needed: after a stop m_querying is false while m_state is still
    // QUERYING, so the picture is hidden.
    const bool busy = m_querying && m_state == VoucherPage::QUERYING;
    m_busy->setVisible(busy);
    if (busy)
        m_busy->Draw();
    else
        m_busy->Stop();
}

void CPrintMsgDlg::OnPrint()
{
    // A query under way has already cleared the table, so there is nothing to print.
    if (m_querying || m_printing)
        return;
    // While this is set, any query asked for is only flagged and starts after printing ends.
    m_printing = true;
    const VoucherPage& page = m_query.Page();
    CPrinterDevice device(this);
    const voucher::PrintOutcome outcome
        = voucher::PrintVouchers(device, page.Table(), page.AmountWords(), platform::NowLocal());
    // FAILED shows a tip and PRINTED sends the report; any other outcome shows nothing and sends
    // no report.
    if (outcome == voucher::PrintOutcome::FAILED)
        voucher::ui::ShowTip(this, CTipDlg::kWindowTitle, voucher::kPrintFailed);
    else if (outcome == voucher::PrintOutcome::PRINTED
        && !voucher::SendPrintReport(m_service, voucher::AuthenticatedTaxpayerNumber(), page.Table()))
        voucher::ui::ShowTip(this, kReportTitle, voucher::kReportFailed);
    m_printing = false;
    // A query that was asked for while printing starts here, after m_printing has been cleared.
    if (m_queryWanted) {
        m_queryWanted = false;
        StartQuery();
    }
}

void CPrintMsgDlg::OnLogout()
{
    // The query is stopped before the switch, and it is stopped even when Instance() returns null
    // and no page changes.
    StopQuery();
    if (CPrintDlg* view = CPrintDlg::Instance())
        view->ShowPage(CPrintDlg::PAGE_LOGIN);
}

void CPrintMsgDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(ToQColor(kPeriodFrame));
    painter.drawRect(kPeriodFrameRect.adjusted(0, 0, -1, -1));

    if (m_state == VoucherPage::LIST_SHOWN) {
        painter.setPen(ToQColor(kLineColour));
        // The outer frame spans x 20 to 759 and y 90 to 399, and the seal goes in the cell between
        // the vertical lines at x 120 and 220.
        painter.drawRect(QRect(QPoint(20, 90), QPoint(760, 400)).adjusted(0, 0, -1, -1));
        for (int y : { 150, 300, 330 })
            painter.drawLine(20, y, 759, y);
        for (int x : { 120, 220 })
            painter.drawLine(x, 330, x, 399);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        DrawResourceStretched(painter, kSeal, QRect(138, 337, 60, 60));
        painter.setFont(FontPt(10.5, 600));
        painter.setPen(ToQColor(kTextColour));
        for (const ListColumn& column : kListColumns)
            DrawTextAt(painter, column.headerX, 165, ToQt(column.header));
    } else if (m_state == VoucherPage::QUERYING) {
        // The status text is drawn in white at 270, 155 over the banner; any other state gets only
        // the period frame.
        DrawResource(painter, kBanner, 18, 100);
        DrawResource(painter, kBannerEmblem, 150, 115);
        painter.setFont(FontPt(12, 600));
        painter.setPen(Qt::white);
        DrawTextAt(painter, 270, 155, ToQt(m_status));
    }
}
