// The no-certificate page: the CA's site between "请到" and "申请".
#include "guide/NoCertifCompleteDlg.h"

#include "controls/HyperLinker.h"
#include "controls/MyStatic.h"
#include "framework/Fonts.h"
#include "framework/QtText.h"
#include "guide/GuideSkin.h"

#include <QFontMetrics>

using namespace framework;

namespace {

constexpr int kLineTop = 140;
constexpr int kLineHeight = 28;
constexpr int kTextPixels = 15;
constexpr int kTextWeight = 600;

// Measures with the same font the link is given below, adding 2 pixels to each piece's width.
int TextWidth(const QString& text)
{
    return QFontMetrics(FontPx(kTextPixels, kTextWeight)).horizontalAdvance(text) + 2;
}

} // namespace

CNoCertifCompleteDlg::CNoCertifCompleteDlg(QWidget* parent, const std::string& caSite)
    : CGuidePage(parent)
    , m_site(new CHyperLinker(this, ID_SITE, ToQt(caSite)))
{
    // One line, centred: the text, the link, the text.
    const QString before = ToQt("如果您还没有申请VelmoraCA证书，请到");
    const QString after = ToQt("申请");
    const int widths[] = { TextWidth(before), TextWidth(m_site->Text()), TextWidth(after) };
    // Left edge of the centred line is the page width less the three widths, halved: a width of
    // 600 with pieces of 300, 150 and 30 starts at 60.
    int x = (kWidth - widths[0] - widths[1] - widths[2]) / 2;
    AddLabel(ID_APPLY_AT, "如果您还没有申请VelmoraCA证书，请到", QRect(x, kLineTop, widths[0], kLineHeight),
        Style::TITLE);
    // Each piece starts where the previous one ends, so the link sits flush between the two
    // labels.
    x += widths[0];
    // The link opens caSite, the same text it shows.
    m_site->SetTarget(caSite);
    guide::SkinLink(*m_site);
    m_site->setFont(FontPx(kTextPixels, kTextWeight));
    m_site->setGeometry(x, kLineTop, widths[1], kLineHeight);
    x += widths[1];
    AddLabel(ID_APPLY, "申请", QRect(x, kLineTop, widths[2], kLineHeight), Style::TITLE);
    AddLabel(ID_ONLINE, "使用VelmoraCA证书进行网上报税，方便、快捷，还不用到税局送纸质报表！",
        QRect(20, kLineTop + 48, kWidth - 40, 24), Style::TEXT, true);
}
