// The label's four modes.
#include "controls/MyStatic.h"

#include "framework/ControlId.h"
#include "framework/Fonts.h"
#include "framework/Resources.h"

#include <QPainter>

using namespace framework;

CMyStatic::CMyStatic(QWidget* parent, int id, const QString& text)
    : QWidget(parent)
    , m_text(text)
{
    SetControlId(this, id);
    setAttribute(Qt::WA_TransparentForMouseEvents); // presses reach the dialog, which may move
}

void CMyStatic::SetMode(Mode mode)
{
    m_mode = mode;
    update();
}

void CMyStatic::SetImage(int image)
{
    m_image = image;
    update();
}

void CMyStatic::SetText(const QString& text)
{
    m_text = text;
    update();
}

void CMyStatic::SetTextColour(ColorRef colour)
{
    m_textColour = colour;
    update();
}

// Setting a colour also turns the fill on, and no method here turns it off again.
void CMyStatic::SetBackgroundColour(ColorRef colour)
{
    m_hasBackground = true;
    m_background = colour;
    update();
}

void CMyStatic::SetFont(int pixels, int weight, bool underline)
{
    m_fontPixels = pixels;
    m_fontWeight = weight;
    m_underline = underline;
    update();
}

void CMyStatic::SetAlignment(int flags)
{
    m_alignment = flags;
    update();
}

void CMyStatic::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_hasBackground)
        painter.fillRect(rect(), ToQColor(m_background));
    QRect textBox = rect();
    // MODE_TEXT never loads a picture. In the other modes a missing resource gives a null pixmap,
    // so nothing is drawn for it and the text box keeps the full width.
    const QPixmap picture = m_mode == MODE_TEXT ? QPixmap() : ResourceImage(m_image);
    if (!picture.isNull()) {
        if (m_mode == MODE_ICON_TEXT) {
            painter.drawPixmap(0, (height() - picture.height()) / 2, picture);
            // The text box starts 4 pixels after the picture; for example, a 16-pixel icon moves
            // the text to x = 20.
            textBox.setLeft(picture.width() + 4);
        } else {
            painter.drawPixmap((width() - picture.width()) / 2, (height() - picture.height()) / 2, picture);
        }
    }
    // MODE_PICTURE shows no text even when m_text is set.
    if (m_mode == MODE_PICTURE || m_text.isEmpty())
        return;
    painter.setFont(FontPx(m_fontPixels, m_fontWeight, m_underline));
    painter.setPen(ToQColor(m_textColour));
    // MODE_PICTURE_TEXT always centres the text over the picture and ignores SetAlignment. The
    // other modes use m_alignment, and word wrap is added in every mode.
    const int align = m_mode == MODE_PICTURE_TEXT ? int(Qt::AlignCenter) : m_alignment;
    painter.drawText(textBox, align | Qt::TextWordWrap, m_text);
}
