// The buy page: the panel with both texts, the link to the CA's site in the gap after "网址", and the buy
// button.
#include "clouddisk/ui/YunpanBuy.h"

#include "clouddisk/ui/CloudHeader.h"
#include "config/BuiltinSettings.h"
#include "config/Settings.h"
#include "controls/HyperLinker.h"
#include "controls/StaticButton.h"
#include "framework/Colour.h"
#include "framework/Fonts.h"
#include "framework/QtText.h"
#include "framework/Resources.h"
#include "framework/ShellOpen.h"

#include <QPainter>
#include <QTextLayout>

using namespace framework;

namespace {

constexpr const char* kNotBought
    = "　　您证书助手管理的企业尚未开通云服务，您需要购买云服务套餐，并将企业证书下载到证书助手中，才可以使用"
      "安全云盘。"
      "\n\n　　现在就登录Norvale省纳税人CA证书服务系统（网址　　　　　　　　　）为企业购买云服务套餐吧。";
constexpr ColorRef kLinkColour = 0xBFA90D;
// The layout is drawn at this box's top-left corner, and the link is placed relative to the same
// corner, so the two stay aligned.
const QRect kNotBoughtBox(QPoint(380, 150), QPoint(686, 349));

// The address without its scheme, as the link shows it.
std::string ShownAddress(const std::string& address)
{
    // An address containing "://" loses everything up to and including it; an address without a
    // scheme is shown unchanged.
    const std::size_t scheme = address.find("://");
    return scheme == std::string::npos ? address : address.substr(scheme + 3);
}

} // namespace

CYunpanBuy::CYunpanBuy(QWidget* parent, std::string applyAddress, std::function<void()> back)
    : CDialogBase(parent, Kind::CHILD)
    , m_applyAddress(std::move(applyAddress))
    , m_back(std::move(back))
{
    cloudui::AddLogo(this, kLogoId);
    auto* backButton = new CStaticButton(this, kBackId);
    backButton->SetMode(CStaticButton::MODE_CENTRED);
    backButton->SetBackgroundColour(0xFEFEFE);
    backButton->SetImages(283, 282, 282);
    backButton->setGeometry(30, 90, 100, 28);

    const std::string site = ReadSetting(setting::kCaSiteAddress);
    // The link shows the shortened address but opens the full one read from the settings.
    m_link = new CHyperLinker(this, kSiteLinkId, ToQt(ShownAddress(site)));
    m_link->SetTarget(site);
    m_link->SetColours(kLinkColour, kLinkColour, kLinkColour);
    m_link->setFont(FontPt(10.5, 500));
    // A starting place only: LayOutNotBought moves the link into the gap, and leaves it here if no
    // valid line is found.
    m_link->setGeometry(412, 255, 130, 20);
    LayOutNotBought();

    auto* buy = new CStaticButton(this, kBuyId);
    buy->SetMode(CStaticButton::MODE_STRETCH_TEXT);
    buy->SetImages(301, 302, 303);
    buy->SetText(ToQt("购买云服务套餐"));
    buy->SetFont(16, 800);
    buy->SetTextColours(0xFFFFFF, 0xFFFFFF);
    buy->SetTextPosition(70, 10);
    buy->setGeometry(416, 306, 255, 40);

    OnMessage(WM_SKINBUTTON_CLICK, [this](WParam, LParam id) {
        if (id == kBackId) {
            // The page hides itself first and then lets the callback bring back the selection
            // view.
            hide();
            if (m_back)
                m_back();
        } else if (id == kBuyId) {
            ShellOpen(m_applyAddress); // the result is not checked
        }
        return LResult { 0 };
    });
}

CYunpanBuy::~CYunpanBuy() = default;

void CYunpanBuy::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    cloudui::PaintHeader(painter, *this);
    painter.setPen(ToQColor(0xF6F6F6));
    painter.setBrush(ToQColor(0xFDFDFD));
    // Half-pixel coordinates put the one-pixel antialiased border on whole pixels, which keeps it
    // sharp.
    painter.drawRoundedRect(QRectF(QPointF(30.5, 90.5), QPointF(width() - 30.5, height() - 23.5)), 2, 2);
    DrawResource(painter, 284, 366, 97);
    painter.setFont(FontPt(10.5, 500));
    painter.setPen(ToQColor(0xAAAAAA));
    painter.drawText(QRect(QPoint(60, 150), QPoint(334, 349)),
        Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, ToQt(cloudui::kDiskDescription));
    m_notBought->draw(&painter, QPointF(kNotBoughtBox.topLeft()));
}

void CYunpanBuy::LayOutNotBought()
{
    // Laid out once by hand, so that the link can sit exactly in the gap after "网址".
    const QString text = ToQt(kNotBought).replace(QLatin1Char('\n'), QChar::LineSeparator);
    m_notBought = std::make_unique<QTextLayout>(text, FontPt(10.5, 500));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_notBought->setTextOption(option);
    m_notBought->beginLayout();
    qreal y = 0;
    // Every line takes the full box width and sits directly below the previous one, with y
    // accumulating the line heights.
    for (QTextLine line = m_notBought->createLine(); line.isValid(); line = m_notBought->createLine()) {
        line.setLineWidth(kNotBoughtBox.width());
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    m_notBought->endLayout();
    // The text position just after the two characters of "网址", where the run of full-width spaces
    // reserved for the link begins.
    const int gap = static_cast<int>(text.indexOf(ToQt("网址"))) + 2;
    const QTextLine line = m_notBought->lineForTextPosition(gap);
    if (!line.isValid())
        return;
    const QPointF at = QPointF(kNotBoughtBox.topLeft())
        + QPointF(line.cursorToX(gap), line.y() + (line.height() - m_link->height()) / 2);
    m_link->move(at.toPoint());
}
