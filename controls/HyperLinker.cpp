// The link: colours by state, the hand cursor, opening through the desktop and the failure message box.
#include "controls/HyperLinker.h"

#include "controls/TipDlg.h"
#include "framework/ControlId.h"
#include "framework/ShellOpen.h"

#include <QMouseEvent>
#include <QPainter>

using namespace framework;

CHyperLinker::CHyperLinker(QWidget* parent, int id, const QString& text)
    : QWidget(parent)
    , m_text(text)
{
    SetControlId(this, id);
    setCursor(Qt::PointingHandCursor);
}

void CHyperLinker::SetText(const QString& text)
{
    m_text = text;
    update();
}

void CHyperLinker::SetColours(ColorRef normal, ColorRef visited, ColorRef over)
{
    m_normal = normal;
    m_visitedColour = visited;
    m_overColour = over;
    update();
}

void CHyperLinker::SetVisited(bool visited)
{
    m_visited = visited;
    update();
}

// The mouse-over colour wins over both the visited and the normal colour.
ColorRef CHyperLinker::CurrentColour() const
{
    if (m_over)
        return m_overColour;
    return m_visited ? m_visitedColour : m_normal;
}

void CHyperLinker::enterEvent(QEnterEvent*)
{
    m_over = true;
    update();
}

void CHyperLinker::leaveEvent(QEvent*)
{
    m_over = false;
    update();
}

// The link is followed only when the left button is released inside the link's rectangle.
// Releasing after dragging off does nothing.
void CHyperLinker::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Follow();
}

// The link is marked visited and repainted whether or not opening succeeded. A failed link
// therefore also switches to the visited colour. On failure, a tip dialog with one button is shown
// over the link's top-level window.
void CHyperLinker::Follow()
{
    const bool opened = ShellOpen(m_target);
    m_visited = true;
    update();
    if (!opened)
        CTipDlg::Ask(
            window(), { "NorvaleVelmoraCA证书助手", kOpenFailedText, CTipDlg::BUTTON_FIRST, "确  认", "" });
}

void CHyperLinker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QFont font = this->font(); // the dialog's font, never underlined
    font.setUnderline(false);
    painter.setFont(font);
    // The text is drawn on one line at the left and is not elided. Whatever does not fit is cut
    // off at the widget's edge.
    painter.setPen(ToQColor(CurrentColour()));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_text);
}
