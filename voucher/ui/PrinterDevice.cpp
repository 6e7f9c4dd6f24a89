// Printing through QPrinter: landscape, positions in device pixels, fonts in points of the printer.
#include "voucher/ui/PrinterDevice.h"

#include "framework/Fonts.h"
#include "framework/QtText.h"
#include "framework/Resources.h"
#include "framework/SystemDialogs.h"

#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace framework;

namespace {

// A text too wide for its room is drawn smaller, down to this part of its size, before it is cut short.
constexpr qreal kSmallestScale = 2.0 / 3.0;

// One piece of a text between its tabs, and where it starts.
struct Run {
    QString text;
    qreal x;
};

// A tab advances to the next stop of two ideographic widths from the text's start, so that values after
// captions of different lengths line up ("纳税人识别码:\t\t\t" and "银行账号:\t\t\t\t" alike).
std::vector<Run> SplitAtTabs(const QString& text, const QFontMetricsF& metrics, qreal* end)
{
    const qreal stop = 2 * metrics.horizontalAdvance(QChar(0x7A0E));
    std::vector<Run> runs;
    qreal x = 0;
    const QStringList pieces = text.split(QLatin1Char('\t'));
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            x = (std::floor(x / stop + 1e-9) + 1) * stop;
        if (!pieces[i].isEmpty())
            runs.push_back({ pieces[i], x });
        x += metrics.horizontalAdvance(pieces[i]);
    }
    *end = x;
    return runs;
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
    // A one-pixel line would be a hairline at a printer's resolution; these are about 0.4 pt wide.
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
    const qreal points = item.font.decipoints / 10.0;
    QFont font = FontPt(points, item.font.bold ? 700 : 400, false, ToQt(item.font.face));
    const QString text = ToQt(item.text);
    qreal end = 0;
    std::vector<Run> runs = SplitAtTabs(text, QFontMetricsF(font, m_printer.get()), &end);
    if (item.width > 0 && end > item.width) {
        font.setPointSizeF(std::max(points * item.width / end, points * kSmallestScale));
        runs = SplitAtTabs(text, QFontMetricsF(font, m_printer.get()), &end);
    }
    m_painter.setFont(font);
    const QFontMetricsF metrics(font, m_printer.get());
    // A text's position is its top left corner.
    for (const Run& run : runs) {
        QString shown = run.text;
        if (item.width > 0 && &run == &runs.back())
            shown = metrics.elidedText(run.text, Qt::ElideRight, item.width - run.x);
        const qreal width = metrics.horizontalAdvance(shown);
        m_painter.drawText(
            QRectF(item.x + run.x, item.y, width + metrics.averageCharWidth(), metrics.height()),
            Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown);
    }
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
