// The certificate page: list, details, expiry and cloud hint, and the actions with their dialogs and boxes.
#include "certs/ui/CertifInfoDlg.h"

#include "certs/CertDetails.h"
#include "certs/CertExpiry.h"
#include "certs/CertFacade.h"
#include "certs/CertPageTips.h"
#include "certs/ui/CertDown.h"
#include "certs/ui/CertPwd.h"
#include "certs/ui/CertWidgets.h"
#include "certs/ui/ImportOldCertifDlg.h"
#include "clouddisk/CloudFileList.h"
#include "clouddisk/CloudService.h"
#include "clouddisk/ServiceClientPoster.h"
#include "config/ParamConfig.h"
#include "config/Settings.h"
#include "controls/HyperLinker.h"
#include "controls/ListCtrlCl.h"
#include "controls/ListDrawCell.h"
#include "controls/MyStatic.h"
#include "controls/StaticButton.h"
#include "controls/TipDlg.h"
#include "framework/Fonts.h"
#include "framework/QtText.h"
#include "framework/Resources.h"
#include "framework/ShellOpen.h"
#include "framework/SystemDialogs.h"
#include "net/ServiceClient.h"

#include <QPainter>

using namespace certui;
using framework::ToQt;

namespace {

constexpr int kFileCertIcon = 340;
constexpr int kKeyCertIcon = 341;
constexpr int kWarningIcon = 342;
constexpr int kBullet = 333;
// Height of one list row; DrawCell fits its two text lines into it, at +5 (20 tall) and +24 (16
// tall).
constexpr int kRowHeight = 46;
// Left edge and width shared by the four detail lines and the expiry line; ShowExpiry also places
// the renew link from this left edge.
constexpr int kLineLeft = 342;
constexpr int kLineWidth = 400;
// The application page on the CA's site that the three key services open.
constexpr const char* kKeyServicePath = "/ruzovov/applycert.html";

// Used for the panel borders and also for the two divider lines in paintEvent.
constexpr framework::ColorRef kPanelBorder = framework::RgbHex(0xDCE3E6);
constexpr framework::ColorRef kSelection = framework::RgbHex(0xE1F5F8);

// One link button of the page; its disabled picture is always `icon` + 1, as the constructor
// passes it.
struct IconLink {
    int id;
    const char* text;
    int icon; // the disabled icon is the next number
    int x, y, width;
};

// Three rows of three buttons 144 px apart at y 258, 294 and 330, then the USBKey row at y 398
// with narrower buttons, starting right of the "USBKey服务：" label that spans x 322 to 418.
constexpr IconLink kIconLinks[] = {
    { CCertifInfoDlg::ID_APPLY, "申请新证书", 344, 322, 258, 140 },
    { CCertifInfoDlg::ID_DOWNLOAD, "下载文件证书", 346, 466, 258, 140 },
    { CCertifInfoDlg::ID_IMPORT, "导入文件证书", 348, 610, 258, 140 },
    { CCertifInfoDlg::ID_DELETE, "删除已选证书", 350, 322, 294, 140 },
    { CCertifInfoDlg::ID_PASSWORD, "修改证书密码", 352, 466, 294, 140 },
    { CCertifInfoDlg::ID_BACKUP, "备份证书", 354, 610, 294, 140 },
    { CCertifInfoDlg::ID_TAX_OFFICE, "网上国税办税", 356, 322, 330, 140 },
    { CCertifInfoDlg::ID_CLOUD, "登录安全云盘", 358, 466, 330, 140 },
    { CCertifInfoDlg::ID_EXTEND_KEY, "延期Key", 360, 420, 398, 100 },
    { CCertifInfoDlg::ID_REISSUE_KEY, "补办Key", 360, 526, 398, 100 },
    { CCertifInfoDlg::ID_UNLOCK_KEY, "解锁Key", 360, 632, 398, 100 },
};

void PaintPanel(QPainter& painter, const QRect& box, const QString& caption)
{
    painter.setPen(framework::ToQColor(kPanelBorder));
    painter.setBrush(Qt::NoBrush);
    // The half-pixel inset puts the one-pixel antialiased border on whole pixels inside `box`
    // rather than blurring across two.
    painter.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    // A 3x14 teal bar marks the caption, and the caption starts 22 px in, just right of the bar.
    painter.fillRect(QRect(box.left() + 12, box.top() + 11, 3, 14), framework::ToQColor(kTeal));
    painter.setFont(framework::FontPx(14, 600));
    painter.setPen(framework::ToQColor(kInk));
    painter.drawText(QRect(box.left() + 22, box.top() + 6, box.width() - 30, 24),
        Qt::AlignLeft | Qt::AlignVCenter, caption);
}

// Whether the company of `taxId` has the cloud service.
bool CloudServiceOpen(ParamConfig& config, const std::string& taxId)
{
    // The whole client chain is built anew on each call and dropped on return. Only a TariffCheck
    // result of exactly 1 counts as open; any other value counts as not open.
    const net::ServiceClient client(config);
    clouddisk::ServiceClientPoster poster(client);
    clouddisk::CloudFileList files;
    clouddisk::CloudService service(config, poster, files);
    return service.TariffCheck(taxId) == 1;
}

} // namespace

// The controls are made first, then the page is filled and row 0 shown. No expiry notice is given
// here, because m_links.notify stays empty until Connect.
CCertifInfoDlg::CCertifInfoDlg(
    QWidget* parent, certs::CertFacade& facade, ParamConfig& config, Clock clock, std::string noticeFile)
    : CDialogBase(parent, Kind::CHILD)
    , m_facade(facade)
    , m_config(config)
    , m_clock(std::move(clock))
    , m_notices(std::move(noticeFile))
    , m_page(facade)
    , m_list(new CListCtrlCl(this, ID_LIST))
    , m_expiryLine(MakeLabel(this, ID_EXPIRY_LINE, {}, QRect(kLineLeft, 184, kLineWidth, 24), 14))
    , m_renewLink(new CHyperLinker(this, ID_RENEW_LINK, QStringLiteral("立即办理")))
{
    // The list sits inside the "证书列表" panel, just below the divider drawn at y 78.
    m_list->setGeometry(21, 80, 268, 359);
    // The list has one column as wide as the list itself, with no header. Being parent-drawn, its
    // rows are painted by DrawCell.
    m_list->InsertColumn(QStringLiteral("check result"), 268);
    m_list->SetHeaderVisible(false);
    m_list->SetRowHeight(kRowHeight);
    m_list->SetParentDrawn(true);
    m_list->SetTrackSelect(true);

    // Each pair is a bullet picture and its detail label. They are stacked 25 px apart at y 82,
    // 107, 132 and 157, so the expiry line at y 184 falls below the fourth.
    const int lines[][2] = { { ID_BULLET_TAX, ID_TAX_LINE }, { ID_BULLET_SIGN, ID_SIGN_LINE },
        { ID_BULLET_ENC, ID_ENC_LINE }, { ID_BULLET_TYPE, ID_TYPE_LINE } };
    int y = 82;
    for (const auto& [bullet, line] : lines) {
        auto* picture = new CMyStatic(this, bullet);
        picture->SetMode(CMyStatic::MODE_PICTURE);
        picture->SetImage(kBullet);
        picture->setGeometry(320, y, 16, 24);
        MakeLabel(this, line, {}, QRect(kLineLeft, y, kLineWidth, 24), 14);
        y += 25;
    }
    auto* warning = new CMyStatic(this, ID_WARNING);
    warning->SetMode(CMyStatic::MODE_PICTURE);
    warning->SetImage(kWarningIcon);
    warning->setGeometry(319, 184, 18, 24);
    QFont linkFont = framework::FontPx(14);
    m_renewLink->setFont(linkFont);
    m_renewLink->SetColours(kTeal, kTeal, framework::RgbHex(0x088C9E));
    // The renew link stays hidden until ShowExpiry finds the selected certificate EXPIRING.
    m_renewLink->SetTarget(config.newCertURL);
    m_renewLink->hide();

    for (const IconLink& link : kIconLinks)
        MakeIconLink(
            this, link.id, ToQt(link.text), link.icon, link.icon + 1, QRect(link.x, link.y, link.width, 26));
    MakeLabel(this, 0, QStringLiteral("USBKey服务："), QRect(322, 398, 96, 26), 14, kMuted);

    // Skin buttons report their id in the LParam, and every such click goes to OnButton.
    OnMessage(framework::WM_SKINBUTTON_CLICK, [this](framework::WParam, framework::LParam id) {
        OnButton(static_cast<int>(id));
        return framework::LResult { 0 };
    });
    OnMessage(framework::WM_LIST_CELL_CLICK, [this](framework::WParam, framework::LParam row) {
        // A negative row, as from a click below the last row, changes nothing.
        if (row >= 0)
            ShowRow(static_cast<int>(row));
        return framework::LResult { 0 };
    });
    OnMessage(framework::WM_LIST_DRAW_CELL, [this](framework::WParam, framework::LParam cell) {
        DrawCell(*reinterpret_cast<const ListDrawCell*>(cell));
        return framework::LResult { 0 };
    });

    // The page is filled before CanAdd and FillList read it. Row 0 is selected and shown even with
    // no certificates, since ShowRow falls back to ShowNoCertificate when the count is 0.
    m_page.Fill();
    EnableItem(ID_DOWNLOAD, m_page.CanAdd());
    EnableItem(ID_IMPORT, m_page.CanAdd());
    FillList();
    m_list->SetSelectedRow(0);
    ShowItem(ID_WARNING, false);
    ShowRow(0);
}

void CCertifInfoDlg::Connect(ShellLinks links)
{
    // RemindExpiry returns early while notify is empty, so this is the first point where due
    // notices can reach the main window.
    m_links = std::move(links);
    RemindExpiry();
}

void CCertifInfoDlg::FillList()
{
    // The list rows follow m_page.Rows() in order, so a list row index is the same index that
    // RowAt and DrawCell use.
    m_list->DeleteAllItems();
    for (const certs::Cert& cert : m_page.Rows())
        m_list->InsertItem(-1, ToQt(cert.companyName));
}

void CCertifInfoDlg::Refresh(int index, bool selectLast)
{
    // The page is rebuilt before the list is refilled, so the list shows the new rows. The row
    // m_page picks is then applied to the list selection, the scroll position and the detail lines
    // alike, so they agree.
    m_page.Rebuild();
    FillList();
    const int row = m_page.RefreshRow(index, selectLast);
    m_list->SetSelectedRow(row);
    m_list->EnsureVisible(row);
    m_list->setFocus();
    ShowRow(row);
    EnableItem(ID_DOWNLOAD, m_page.CanAdd());
    EnableItem(ID_IMPORT, m_page.CanAdd());
    RemindExpiry();
}

void CCertifInfoDlg::ShowNoCertificate()
{
    // The per-certificate actions are disabled. The detail lines fall back to bare captions, and
    // the selection becomes -1 so Selection-based actions (delete, password) find no row.
    EnableItem(ID_DELETE, false);
    EnableItem(ID_PASSWORD, false);
    EnableItem(ID_CLOUD, false);
    ShowItem(ID_WARNING, false);
    m_renewLink->hide();
    m_expiryLine->SetText(ToQt(certs::kNoCertificateLine));
    m_expiryLine->hide();
    const certs::CertDetailLines captions = certs::DetailCaptions();
    Item<CMyStatic>(ID_TAX_LINE)->SetText(ToQt(captions.taxLine));
    Item<CMyStatic>(ID_SIGN_LINE)->SetText(ToQt(captions.signLine));
    Item<CMyStatic>(ID_ENC_LINE)->SetText(ToQt(captions.encLine));
    Item<CMyStatic>(ID_TYPE_LINE)->SetText(ToQt(captions.typeLine));
    m_page.Select(-1);
}

void CCertifInfoDlg::ShowRow(int row)
{
    if (m_page.Count() == 0) {
        ShowNoCertificate();
        return;
    }
    // Delete and password are shown and enabled again after a possible ShowNoCertificate. The
    // cloud link is disabled first, and only ShowExpiry re-enables it, for a certificate that is
    // not expired and whose company has the service.
    ShowItem(ID_DELETE, true);
    ShowItem(ID_PASSWORD, true);
    EnableItem(ID_PASSWORD, true);
    m_page.Select(row);
    EnableItem(ID_DELETE, m_page.CanDelete());
    EnableItem(ID_CLOUD, false);
    m_expiryLine->show();
    certs::Cert cert;
    // If RowAt fails for `row`, the captions are shown and ShowExpiry is skipped, which leaves the
    // warning and expiry line as they were.
    const certs::CertDetailLines lines
        = m_page.RowAt(row, cert) ? certs::DescribeCert(cert) : certs::DetailCaptions();
    Item<CMyStatic>(ID_TAX_LINE)->SetText(ToQt(lines.taxLine));
    Item<CMyStatic>(ID_SIGN_LINE)->SetText(ToQt(lines.signLine));
    Item<CMyStatic>(ID_ENC_LINE)->SetText(ToQt(lines.encLine));
    Item<CMyStatic>(ID_TYPE_LINE)->SetText(ToQt(lines.typeLine));
    if (m_page.RowAt(row, cert))
        ShowExpiry(cert);
}

void CCertifInfoDlg::ShowExpiry(const certs::Cert& cert)
{
    const certs::CertExpiry expiry = certs::ExpiryOf(cert.validTo, m_clock(), certs::ReminderThresholds());
    m_renewLink->hide();
    // An expired certificate gets the warning icon and a red line. It gets no cloud check and no
    // renew link.
    if (expiry.state == certs::CertExpiry::State::EXPIRED) {
        ShowItem(ID_WARNING, true);
        m_expiryLine->SetTextColour(kRed);
        m_expiryLine->SetText(ToQt(certs::ExpiryLineText(cert, expiry)));
        return;
    }
    ShowItem(ID_WARNING, false);
    std::string text = certs::ExpiryLineText(cert, expiry);
    // Amber is the default colour. When the expiry text is empty and the cloud service is open,
    // the line shows the cloud text in green instead. When the text is empty and the service is
    // not open, an empty line is shown.
    framework::ColorRef colour = kAmber;
    if (CloudServiceOpen(m_config, cert.taxId)) {
        EnableItem(ID_CLOUD, true);
        if (text.empty()) {
            text = certs::kCloudOpenLine;
            colour = kGreen;
        }
    }
    m_expiryLine->SetTextColour(colour);
    m_expiryLine->SetText(ToQt(text));
    if (expiry.state == certs::CertExpiry::State::EXPIRING) {
        // The text is measured at 14 px, the size the line was made with. The link goes 8 px past
        // its end: a 200 px text puts the 70 px link at x 342 + 200 + 8 = 550.
        const int textWidth = QFontMetrics(framework::FontPx(14)).horizontalAdvance(ToQt(text));
        m_renewLink->setGeometry(kLineLeft + textWidth + 8, 184, 70, 24);
        m_renewLink->show();
    }
}

void CCertifInfoDlg::RemindExpiry()
{
    // While notify is unset nothing is taken from m_notices, so due notices wait rather than being
    // lost.
    if (!m_links.notify)
        return;
    for (const certs::ExpiryNotice& notice :
        m_notices.TakeDue(m_page.Rows(), m_clock(), certs::ReminderThresholds()))
        m_links.notify(certs::ExpiryNoticeTitle(), certs::ExpiryNoticeText(notice));
}

void CCertifInfoDlg::OnButton(int id)
{
    // Ids not listed here are ignored. The three USBKey services all open the same CA page,
    // appended to the configured site address.
    switch (id) {
    case ID_APPLY:
        framework::ShellOpen(m_config.newCertURL);
        break;
    case ID_DOWNLOAD:
        OpenDownload();
        break;
    case ID_IMPORT:
        OpenImport();
        break;
    case ID_DELETE:
        DeleteSelected();
        break;
    case ID_PASSWORD:
        ChangePassword();
        break;
    case ID_BACKUP:
        Backup();
        break;
    case ID_TAX_OFFICE:
        framework::ShellOpen(ReadSetting(setting::kTaxOfficeAddress));
        break;
    case ID_CLOUD:
        // Page 3 is asked for only when the main window has given a showPage handler.
        if (m_links.showPage)
            m_links.showPage(3);
        break;
    case ID_EXTEND_KEY:
    case ID_REISSUE_KEY:
    case ID_UNLOCK_KEY:
        framework::ShellOpen(ReadSetting(setting::kCaSiteAddress) + kKeyServicePath);
        break;
    }
}

void CCertifInfoDlg::OpenDownload()
{
    CCertDown dialog(this, m_facade, m_config);
    if (m_openDialogs.Run(dialog) == framework::IDOK)
        Refresh(m_page.Selection() + 1, false);
}

void CCertifInfoDlg::OpenImport()
{
    // The dialog lives in its own scope, so it is gone before Refresh and the question box run.
    // Refresh runs even after a cancel, so rows already imported show up. The loop ends when
    // either the dialog or the question box does not return OK.
    for (;;) {
        int result = 0;
        {
            // m_manualRows is handed to each new dialog, so manual choices carry over from one
            // round to the next.
            CImportOldCertifDlg dialog(this, m_facade, m_openDialogs, m_manualRows);
            result = m_openDialogs.Run(dialog);
        }
        // The list is rebuilt after each import, so that another search sees the sets imported now.
        Refresh(-1, true);
        if (result != framework::IDOK || CTipDlg::Ask(this, certs::ImportAgainQuestion()) != framework::IDOK)
            break;
    }
}

void CCertifInfoDlg::DeleteSelected()
{
    // The row is copied before deleting, so the company name is still at hand for the result
    // message.
    certs::Cert cert;
    if (!m_page.RowAt(m_page.Selection(), cert))
        return;
    if (CTipDlg::Ask(this, certs::DeleteQuestion(cert.companyName)) != framework::IDOK)
        return;
    std::string message;
    // The message filled by DeleteSelected is not shown; the box is built from `result` and the
    // company name.
    const int result = m_page.DeleteSelected(message);
    CTipDlg::Ask(this, certs::DeleteResult(result, cert.companyName));
    // The refresh uses whatever selection m_page holds after the deletion.
    Refresh(m_page.Selection(), false);
}

void CCertifInfoDlg::ChangePassword()
{
    certs::Cert cert;
    if (!m_page.RowAt(m_page.Selection(), cert))
        return;
    CCertPwd dialog(this, m_facade, cert.taxId);
    // The confirmation appears only when the password dialog ends with OK.
    if (m_openDialogs.Run(dialog) == framework::IDOK)
        CTipDlg::Ask(this, certs::PinChanged(cert.companyName));
}

void CCertifInfoDlg::Backup()
{
    const std::optional<std::string> path = framework::SystemDialogs().SaveFile(this,
        { .title = "备份证书", .filter = "证书备份 (*.zip)", .defaultName = "企业证书.zip", .folder = {} });
    // A cancelled save box yields no path and nothing is written. A backup for which BackupResult
    // gives no tip shows no box.
    if (!path)
        return;
    if (const std::optional<TipContent> tip = certs::BackupResult(m_page.Backup(*path)))
        CTipDlg::Ask(this, *tip);
}

void CCertifInfoDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    painter.setFont(framework::FontPx(14));
    const QFontMetrics metrics(painter.font());
    const QRect banner(24, 10, width() - 48, 26);
    if (m_page.Count() == 0) {
        painter.setPen(framework::ToQColor(kInk));
        painter.drawText(banner, Qt::AlignLeft | Qt::AlignVCenter,
            QStringLiteral("系统检测到您本机未安装证书，请申请新证书或导入旧证书！"));
    } else {
        // The count is split into three parts so it can be drawn in red. Each part starts where
        // the previous one's measured width ends.
        const QString parts[] = { QStringLiteral("系统检测到您本机共安装"),
            QStringLiteral(" %1 ").arg(m_page.Count()), QStringLiteral("个证书，请分别点击查看！") };
        int x = banner.left();
        for (int i = 0; i < 3; ++i) {
            painter.setPen(framework::ToQColor(i == 1 ? kRed : kInk));
            painter.drawText(QRect(x, banner.top(), banner.right() - x, banner.height()),
                Qt::AlignLeft | Qt::AlignVCenter, parts[i]);
            x += metrics.horizontalAdvance(parts[i]);
        }
    }
    // The panels frame the controls: the list panel spans x 20 to 290. The info panel ends at y
    // 212 and holds the lines at 82 to 208. The action panel spans y 222 to 440 and holds the
    // links at 258 to 424.
    PaintPanel(painter, QRect(20, 44, 270, 396), QStringLiteral("证书列表"));
    PaintPanel(painter, QRect(304, 44, 452, 168), QStringLiteral("已选证书信息"));
    PaintPanel(painter, QRect(304, 222, 452, 218), QStringLiteral("已选证书操作"));
    painter.setPen(framework::ToQColor(kPanelBorder));
    // This divider at y 386 separates the nine actions from the USBKey row at y 398.
    painter.drawLine(QPoint(318, 386), QPoint(742, 386));
    painter.drawLine(QPoint(21, 78), QPoint(288, 78));
}

void CCertifInfoDlg::DrawCell(const ListDrawCell& cell)
{
    certs::Cert cert;
    // A cell whose row is outside the page's rows is left unpainted.
    if (!m_page.RowAt(cell.row, cert))
        return;
    QPainter& painter = *cell.painter;
    const QRect box = cell.rect;
    // The selection colour takes precedence over the hover colour.
    if (cell.selected)
        painter.fillRect(box, framework::ToQColor(kSelection));
    else if (cell.hovered)
        painter.fillRect(box, framework::ToQColor(framework::RgbHex(0xF4FAFB)));
    painter.setPen(framework::ToQColor(framework::RgbHex(0xECEFF1)));
    painter.drawLine(box.bottomLeft(), box.bottomRight());
    const QPixmap icon
        = framework::ResourceImage(cert.certType == certs::Cert::USBKEY_CERT ? kKeyCertIcon : kFileCertIcon);
    if (!icon.isNull())
        painter.drawPixmap(box.left() + 10, box.center().y() - icon.height() / 2, icon);

    // The text starts 42 px in, clear of the icon drawn at +10.
    const int left = box.left() + 42;
    const certs::CertExpiry expiry = certs::ExpiryOf(cert.validTo, m_clock(), certs::ReminderThresholds());
    QString tag = cert.certType == certs::Cert::USBKEY_CERT ? QStringLiteral("USBKey证书")
                                                            : QStringLiteral("文件证书");
    framework::ColorRef tagColour = kMuted;
    // An EXPIRED or EXPIRING state replaces the certificate-type tag. A daysLeft of 0 reads as
    // "today", and any other value as "%1 days later".
    if (expiry.state == certs::CertExpiry::State::EXPIRED) {
        tag = QStringLiteral("已过期");
        tagColour = kRed;
    } else if (expiry.state == certs::CertExpiry::State::EXPIRING) {
        tag = expiry.daysLeft == 0 ? QStringLiteral("今天过期")
                                   : QStringLiteral("%1天后过期").arg(expiry.daysLeft);
        tagColour = kAmber;
    }
    painter.setFont(framework::FontPx(12));
    const int tagWidth = painter.fontMetrics().horizontalAdvance(tag);
    // The tag is right-aligned, and the tax id is elided to the width left of it minus a 6 px gap.
    // For a 268 px row the line is 267 - 10 - 42 = 215 px wide, so a 40 px tag leaves 169 px.
    const QRect second(left, box.top() + 24, box.right() - 10 - left, 16);
    painter.setPen(framework::ToQColor(tagColour));
    painter.drawText(second, Qt::AlignRight | Qt::AlignVCenter, tag);
    painter.setPen(framework::ToQColor(kMuted));
    painter.drawText(QRect(second.left(), second.top(), second.width() - tagWidth - 6, second.height()),
        Qt::AlignLeft | Qt::AlignVCenter,
        painter.fontMetrics().elidedText(ToQt(cert.taxId), Qt::ElideRight, second.width() - tagWidth - 6));

    // The selected row's company name is drawn at weight 600.
    painter.setFont(framework::FontPx(14, cell.selected ? 600 : 400));
    painter.setPen(framework::ToQColor(kInk));
    const QRect first(left, box.top() + 5, box.right() - 10 - left, 20);
    painter.drawText(first, Qt::AlignLeft | Qt::AlignVCenter,
        painter.fontMetrics().elidedText(ToQt(cert.companyName), Qt::ElideRight, first.width()));
}
