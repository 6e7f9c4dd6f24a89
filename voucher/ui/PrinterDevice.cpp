// Printing through QPrinter: landscape, positions in device pixels, fonts in points of the printer.
#include "voucher/ui/PrinterDevice.h"

#include "framework/Fonts.h"
#include "framework/QtText.h"
#include "framework/Resources.h"
#include "framework/SystemDialogs.h"

#include <QPrinter>

#include <algorithm>

using namespace framework;

namespace {

// A tab of the printed texts advances by one ideographic space, so that the header values line up.
QString ExpandTabs(const std::string& text)
{
    return ToQt(text).replace(QLatin1Char('\t'), QChar(0x3000));
}

} // namespace

CPrinterDevice::CPrinterDevice(QWidget* owner)
    : m_owner(owner)
{
}

CPrinterDevice::~CPrinterDevice()
{
    if (m_painter.isActive())
        m_painter.end();
}

bool CPrinterDevice::ChoosePrinter()
{
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_printer->setPageOrientation(QPageLayout::Landscape);
    return SystemDialogs().PrintSetup(m_owner, *m_printer);
}

bool CPrinterDevice::Open()
{
    m_printer->setPageOrientation(QPageLayout::Landscape);
    m_printer->setFullPage(true);
    return m_printer->isValid();
}

bool CPrinterDevice::StartDoc(std::string_view name)
{
    m_printer->setDocName(ToQt(name));
    m_firstPage = true;
    if (!m_painter.begin(m_printer.get()))
        return false;
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform);
    return true;
}

int CPrinterDevice::PageWidth() const
{
    return qRound(m_printer->paperRect(QPrinter::DevicePixel).width());
}

int CPrinterDevice::PageHeight() const
{
    return qRound(m_printer->paperRect(QPrinter::DevicePixel).height());
}

bool CPrinterDevice::StartPage()
{
    if (m_firstPage) {
        m_firstPage = false;
        return true;
    }
    return m_printer->newPage();
}

void CPrinterDevice::DrawPage(const voucher::PageLayout& layout)
{
    // Lines a tenth of a point wide per hundred device pixels per inch would vanish; these are about 0.4 pt.
    m_painter.setPen(QPen(Qt::black, std::max(1, PageWidth() / 2000)));
    for (const voucher::PrintItem& item : layout.items) {
        switch (item.kind) {
        case voucher::PrintItem::TEXT:
            DrawText(item);
            break;
        case voucher::PrintItem::LINE:
            m_painter.drawLine(item.x, item.y, item.x2, item.y2);
            break;
        case voucher::PrintItem::IMAGE:
            DrawResourceStretched(m_painter, item.resource, QRect(item.x, item.y, item.x2, item.y2));
            break;
        }
    }
}

void CPrinterDevice::DrawText(const voucher::PrintItem& item)
{
    // "微软雅黑" is asked for; fontconfig answers with the CJK face the system has.
    m_painter.setFont(
        FontPt(item.font.decipoints / 10.0, item.font.bold ? 700 : 400, false, ToQt(item.font.face)));
    const QFontMetrics metrics = m_painter.fontMetrics();
    QString text = ExpandTabs(item.text);
    int width = metrics.horizontalAdvance(text);
    if (item.width > 0) {
        text = metrics.elidedText(text, Qt::ElideRight, item.width);
        width = std::min(width, item.width);
    }
    // A text's position is its top left corner.
    m_painter.drawText(QRect(item.x, item.y, width + metrics.averageCharWidth(), metrics.height()),
        Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

void CPrinterDevice::AbortDoc()
{
    m_printer->abort();
    if (m_painter.isActive())
        m_painter.end();
}

void CPrinterDevice::EndDoc()
{
    if (m_painter.isActive())
        m_painter.end();
}
