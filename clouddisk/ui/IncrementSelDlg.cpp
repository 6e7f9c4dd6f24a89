// The two tiles: "打印电子完税凭证" opens the voucher view, "安全云盘" the cloud disk.
#include "clouddisk/ui/IncrementSelDlg.h"

#include "clouddisk/ui/CloudHeader.h"
#include "controls/AreaStaticButton.h"
#include "framework/QtText.h"

#include <QPainter>

using namespace framework;

CIncrementSelDlg::CIncrementSelDlg(QWidget* parent, std::function<void(int view)> showView)
    : CDialogBase(parent, Kind::CHILD)
{
    cloudui::AddLogo(this, kLogoId);
    auto* vouchers = new CAreaStaticButton(this, kVoucherTile);
    vouchers->SetContent(
        281, ToQt("打印电子完税凭证"), ToQt("查询企业电子缴款信息，实现企业电子完税凭证的自主打印。"));
    // The two 345-pixel tiles sit side by side: the first ends at x 380 and the second starts at
    // 390, leaving a 10-pixel gap.
    vouchers->setGeometry(35, 93, 345, 164);
    auto* cloud = new CAreaStaticButton(this, kCloudTile);
    cloud->SetContent(
        280, ToQt("安全云盘"), ToQt("安全云盘是为企业量身定做的云端存储服务，安全就是我们的品牌。"));
    cloud->setGeometry(390, 93, 345, 164);
    // Tile ids map to view numbers 1 and 2, which CIncrementDlg uses as its voucher and cloud-disk
    // views. Clicks from any other id are ignored.
    OnMessage(WM_SKINBUTTON_CLICK, [showView = std::move(showView)](WParam, LParam id) {
        if (id == kVoucherTile)
            showView(1);
        else if (id == kCloudTile)
            showView(2);
        return LResult { 0 };
    });
}

void CIncrementSelDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    cloudui::PaintHeader(painter, *this);
}
