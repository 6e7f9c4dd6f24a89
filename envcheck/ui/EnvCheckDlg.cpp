// The environment check page: the list drawn by the page, clicks on repair cells, button 1086, the report
// link.
#include "envcheck/ui/EnvCheckDlg.h"

#include "controls/ListCtrlCl.h"
#include "controls/ListDrawCell.h"
#include "controls/MyStatic.h"
#include "controls/StaticButton.h"
#include "controls/TipDlg.h"
#include "envcheck/DiagnosticsReport.h"
#include "envcheck/EnvCheckRows.h"
#include "framework/Colour.h"
#include "framework/Fonts.h"
#include "framework/QtText.h"
#include "framework/Resources.h"
#include "framework/SystemDialogs.h"
#include "platform/Clock.h"
#include "platform/Paths.h"

#include <QPainter>
#include <QPainterPath>

#include <cstdio>

using namespace framework;
using envcheck::EnvCheckRow;

namespace {

// Colours of the page's top band, its text, the three row states, the link and the hovered row;
// kTextPixels is the text size of both columns in DrawCell.
constexpr ColorRef kBandBorder = 0xF2F2E4;
constexpr ColorRef kBandFill = 0xFAFAF5;
constexpr ColorRef kAccent = RgbHex(0x0CABC0);
constexpr ColorRef kText = 0x434343;
constexpr ColorRef kPassed = RgbHex(0x2EA043);
constexpr ColorRef kFailed = RgbHex(0xE04B3A);
constexpr ColorRef kUnknown = RgbHex(0xF09A1C);
constexpr ColorRef kLink = RgbHex(0x1E6FD9);
constexpr ColorRef kHover = RgbHex(0xF2FAFB);
constexpr ColorRef kSeparator = RgbHex(0xEBEBEB);
constexpr int kTextPixels = 13;

// Every state other than passed or unknown gets the failed colour, so an unexpected value draws as
// failed.
ColorRef StateColour(int state)
{
    switch (state) {
    case envcheck::STATE_PASSED:
        return kPassed;
    case envcheck::STATE_UNKNOWN:
        return kUnknown;
    default:
        return kFailed;
    }
}

// A round mark in the state's colour: a tick, a cross or an exclamation mark.
void DrawStateMark(QPainter& painter, const QRectF& box, int state)
{
    // Saved and restored because DrawCell goes on drawing text with the same painter after the
    // mark.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ToQColor(StateColour(state)));
    painter.drawEllipse(box);
    painter.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    // Strokes are fractions of the radius r, so the mark scales with its box: in the 16-pixel box
    // DrawCell passes, r is 8 and the tick runs from 3.6 left of centre to 0.8 left and 2.8 down,
    // then to 4 right and 2.8 up.
    const QPointF c = box.center();
    const double r = box.width() / 2;
    QPainterPath path;
    if (state == envcheck::STATE_PASSED) {
        path.moveTo(c.x() - r * 0.45, c.y());
        path.lineTo(c.x() - r * 0.1, c.y() + r * 0.35);
        path.lineTo(c.x() + r * 0.5, c.y() - r * 0.35);
    } else if (state == envcheck::STATE_UNKNOWN) {
        // A stem from 0.5r above the centre to 0.1r below, then a separate stroke only 0.05r long
        // that the round caps of the 2-pixel pen turn into the dot.
        path.moveTo(c.x(), c.y() - r * 0.5);
        path.lineTo(c.x(), c.y() + r * 0.1);
        path.moveTo(c.x(), c.y() + r * 0.45);
        path.lineTo(c.x(), c.y() + r * 0.5);
    } else {
        path.moveTo(c.x() - r * 0.38, c.y() - r * 0.38);
        path.lineTo(c.x() + r * 0.38, c.y() + r * 0.38);
        path.moveTo(c.x() + r * 0.38, c.y() - r * 0.38);
        path.lineTo(c.x() - r * 0.38, c.y() + r * 0.38);
    }
    painter.drawPath(path);
    painter.restore();
}

// The repair-now text is link coloured only in a failed row; the repair-done and repair-failed
// texts take the passed and failed colours; any other text takes the unknown colour.
ColorRef ActionColour(const QString& action, int state)
{
    if (state == envcheck::STATE_FAILED && action == ToQt(envcheck::kRepairNow))
        return kLink;
    if (action == QStringLiteral("修复完成"))
        return kPassed;
    if (action == QStringLiteral("修复失败"))
        return kFailed;
    return kUnknown;
}

// Zero padding gives a fixed-width name that sorts by time, e.g. month 3 prints as 03; with a
// four-digit year the name is 39 characters, well inside the buffer.
std::string ReportFileName()
{
    const platform::LocalTime now = platform::NowLocal();
    char name[64];
    std::snprintf(name, sizeof name, "velmora-diagnostics-%04d%02d%02d-%02d%02d%02d.zip", now.year, now.month,
        now.day, now.hour, now.minute, now.second);
    return name;
}

} // namespace

// m_sysInfo binds to the caller's probes, or to m_machine when sysInfo is null; m_machine is
// declared before it, so it is built first. The runner gets this page as its IEnvCheckView.
CEnvCheckDlg::CEnvCheckDlg(
    QWidget* parent, ParamConfig& config, envcheck::IEnvCheckHost& host, const CSysInfo* sysInfo)
    : CDialogBase(parent, Kind::CHILD)
    , m_host(host)
    , m_sysInfo(sysInfo ? *sysInfo : m_machine)
    , m_status(new CMyStatic(this, ID_STATUS))
    , m_list(new CListCtrlCl(this, ID_LIST))
    , m_repairButton(new CStaticButton(this, ID_REPAIR_CONTROL))
    , m_exportLink(new CStaticButton(this, ID_EXPORT_REPORT))
    , m_runner(std::make_unique<envcheck::EnvCheckRunner>(
          config, host, static_cast<envcheck::IEnvCheckView&>(*this), m_sysInfo))
{
    m_status->setGeometry(112, 40, 480, 36);
    m_status->SetFont(22, 600);
    m_status->SetTextColour(kAccent);

    m_list->setGeometry(39, 120, 735, 330);
    m_list->InsertColumn(QStringLiteral("检测结果"), kResultColumnWidth);
    m_list->InsertColumn(QStringLiteral("操作"), kActionColumnWidth);
    m_list->SetHeaderVisible(false);
    m_list->SetRowHeight(kRowHeight);
    m_list->SetTrackSelect(true);
    // The page paints the cells itself, through the WM_LIST_DRAW_CELL handler below.
    m_list->SetParentDrawn(true);

    m_repairButton->setGeometry(616, 46, 102, 34);
    m_repairButton->SetImages(209, 211, 210);
    m_repairButton->SetMode(CStaticButton::MODE_STRETCH_TEXT);
    m_repairButton->SetFont(13);
    m_repairButton->SetTextColours(0xFFFFFF, 0xFFFFFF);
    m_repairButton->SetText(QStringLiteral("修复控件"));

    m_exportLink->setGeometry(616, 86, 102, 20);
    m_exportLink->SetMode(CStaticButton::MODE_COLOUR_TEXT);
    // These match the band fill that paintEvent draws beneath the link.
    m_exportLink->SetStateColours(kBandFill, kBandFill, kBandFill);
    m_exportLink->SetFont(13, 400, true);
    m_exportLink->SetTextColours(kLink, kAccent);
    m_exportLink->SetText(ToQt(kExportText));

    // The LParam names the clicked control; ids other than the two shown are ignored.
    OnMessage(WM_SKINBUTTON_CLICK, [this](WParam, LParam id) {
        if (id == ID_REPAIR_CONTROL)
            m_runner->StartButtonRepair();
        else if (id == ID_EXPORT_REPORT)
            ExportDiagnostics();
        return LResult { 0 };
    });
    OnMessage(WM_LIST_CELL_CLICK, [this](WParam column, LParam row) {
        OnListClick(static_cast<int>(column), static_cast<int>(row));
        return LResult { 0 };
    });
    OnMessage(WM_LIST_DRAW_CELL, [this](WParam, LParam cell) {
        DrawCell(*reinterpret_cast<const ListDrawCell*>(cell));
        return LResult { 0 };
    });
}

// Resetting the runner in the body ends it before any member or the base class is destroyed.
CEnvCheckDlg::~CEnvCheckDlg()
{
    m_runner.reset();
}

void CEnvCheckDlg::StartCheck()
{
    m_runner->StartCheck();
}

QString CEnvCheckDlg::Status() const
{
    return m_status->Text();
}

// Reads both column texts and the state kept as item data, so it reflects only closures the page
// thread has already run.
std::vector<EnvCheckRow> CEnvCheckDlg::Rows() const
{
    std::vector<EnvCheckRow> rows;
    for (int row = 0; row < m_list->GetItemCount(); ++row)
        rows.push_back({ FromQt(m_list->GetItemText(row, 0)), FromQt(m_list->GetItemText(row, 1)),
            static_cast<int>(m_list->GetItemData(row)) });
    return rows;
}

// Called from the runner's threads; the text is captured by value so the closure owns a copy when
// it later runs on the page thread.
void CEnvCheckDlg::SetStatus(const std::string& text)
{
    Handle().PostClosure([this, text] { m_status->SetText(ToQt(text)); });
}

void CEnvCheckDlg::ClearRows()
{
    Handle().PostClosure([this] { m_list->DeleteAllItems(); });
}

void CEnvCheckDlg::SetRow(int index, const EnvCheckRow& row)
{
    Handle().PostClosure([this, index, row] { ShowRow(index, row); });
}

// An index at or past the list's end is ignored, so an action for a row not yet shown, or removed
// by an earlier ClearRows closure, changes nothing.
void CEnvCheckDlg::SetAction(int index, const std::string& action)
{
    Handle().PostClosure([this, index, action] {
        if (index < m_list->GetItemCount())
            m_list->SetItemText(index, 1, ToQt(action));
    });
}

void CEnvCheckDlg::OnPageThread(std::function<void()> work)
{
    Handle().PostClosure(std::move(work));
}

void CEnvCheckDlg::ShowRow(int index, const EnvCheckRow& row)
{
    // Pads with empty rows up to index, so rows may arrive out of order: SetRow(3) on an empty
    // list inserts rows 0 to 3 and fills only row 3.
    while (m_list->GetItemCount() <= index)
        m_list->InsertItem(m_list->GetItemCount(), QString());
    m_list->SetItemText(index, 0, ToQt(row.text));
    m_list->SetItemText(index, 1, ToQt(row.action));
    // OnListClick, DrawCell and Rows read the state back from this item data.
    m_list->SetItemData(index, row.state);
    // The hand shows over the action cell of a failed row only.
    m_list->SetCellLink(index, 1, row.state == envcheck::STATE_FAILED);
    m_list->RedrawRow(index);
}

void CEnvCheckDlg::OnListClick(int column, int row)
{
    // Only the action column of a row stored as failed is passed on; the runner decides what
    // repair, if any, that row gets.
    if (column == 1 && row >= 0 && m_list->GetItemData(row) == envcheck::STATE_FAILED)
        m_runner->StartRowRepair(row);
}

void CEnvCheckDlg::DrawCell(const ListDrawCell& cell) const
{
    QPainter& painter = *cell.painter;
    const int state = static_cast<int>(m_list->GetItemData(cell.row));
    // Hover fill first, then a separator along the cell's bottom edge, before the content.
    if (cell.hovered)
        painter.fillRect(cell.rect, ToQColor(kHover));
    painter.setPen(ToQColor(kSeparator));
    painter.drawLine(cell.rect.bottomLeft(), cell.rect.bottomRight());
    const QString text = m_list->GetItemText(cell.row, cell.column);
    if (cell.column == 0) {
        // The mark sits 12 pixels in, centred vertically; the text starts 38 pixels in, keeps 6
        // off the right edge and is elided to fit. Passed rows use the plain text colour, others
        // their state colour.
        DrawStateMark(painter, QRectF(cell.rect.left() + 12, cell.rect.center().y() - 8, 16, 16), state);
        const QRect box = cell.rect.adjusted(38, 0, -6, 0);
        painter.setFont(FontPx(kTextPixels));
        painter.setPen(ToQColor(state == envcheck::STATE_PASSED ? kText : StateColour(state)));
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            painter.fontMetrics().elidedText(text, Qt::ElideRight, box.width()));
        return;
    }
    if (text.isEmpty())
        return;
    // The repair-now text of a failed row is drawn at weight 600 with FontPx's third flag set; any
    // other text at 400.
    const bool link = state == envcheck::STATE_FAILED && text == ToQt(envcheck::kRepairNow);
    painter.setFont(FontPx(kTextPixels, link ? 600 : 400, link));
    painter.setPen(ToQColor(ActionColour(text, state)));
    painter.drawText(cell.rect, Qt::AlignCenter | Qt::TextSingleLine, text);
}

void CEnvCheckDlg::ExportDiagnostics()
{
    FileDialogRequest request;
    request.title = kExportText;
    request.filter = "ZIP (*.zip)";
    request.defaultName = ReportFileName();
    request.folder = platform::HomeDir();
    std::optional<std::string> path = SystemDialogs().SaveFile(this, request);
    // A cancelled save dialog returns before anything is gathered, written or shown.
    if (!path)
        return;
    // E.g. home/report becomes home/report.zip.
    if (!path->ends_with(".zip"))
        *path += ".zip";
    envcheck::DiagnosticsFacts facts;
    facts.rows = Rows();
    facts.programVersion = m_host.ProgramVersion();
    // Stays empty when the host reports no control installed.
    facts.controlVersion = m_host.ControlInstalled() ? m_host.ControlVersion() : std::string();
    m_sysInfo.GetOsName(facts.osName);
    facts.osBits = m_sysInfo.GetOsBits();
    facts.browsers = m_runner->Browsers();
    facts.defaultBrowser = m_runner->DefaultBrowser();
    facts.keyPresent = m_host.KeyPresent();
    const bool written = envcheck::WriteDiagnosticsReport(*path, facts);
    TipContent tip;
    tip.title = kExportText;
    tip.message
        = written ? "诊断信息已导出到" + *path : std::string("诊断信息导出失败,请检查保存位置后重试!");
    tip.firstText = "确  定";
    CTipDlg::Ask(this, tip);
}

void CEnvCheckDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // The band runs 13 pixels inside the left, top and right edges down to y 113, behind the
    // status, the repair button and the link.
    const QRect band(QPoint(13, 13), QPoint(width() - 13, 113));
    painter.fillRect(band, ToQColor(kBandFill));
    painter.setPen(ToQColor(kBandBorder));
    painter.drawRect(band);
    DrawResource(painter, kPicture, 29, 27);
}
