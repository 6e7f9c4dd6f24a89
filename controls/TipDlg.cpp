// The message box: fixed placements per button mask, its drawing, and asking from any thread.
#include "controls/TipDlg.h"

#include "controls/PopupFrame.h"
#include "controls/StaticButton.h"
#include "framework/Colour.h"
#include "framework/Fonts.h"
#include "framework/QtText.h"
#include "framework/UiThread.h"

#include <QPainter>

#include <mutex>

using namespace framework;

namespace {

std::mutex g_answererLock;
ITipAnswerer* g_answerer = nullptr;

constexpr ColorRef kMessageColour = 0x434343;
constexpr int kButtonWidth = 102;
constexpr int kButtonHeight = 32;
constexpr int kButtonTop = 138;

CStaticButton* MakeTextButton(QWidget* parent, int id, int x)
{
    auto* button = new CStaticButton(parent, id);
    // Every text button shares these stretched pictures under white 13-pixel text, on the row at y
    // = 138.
    button->SetImages(209, 211, 210);
    button->SetMode(CStaticButton::MODE_STRETCH_TEXT);
    button->SetFont(13);
    button->SetTextColours(0xFFFFFF, 0xFFFFFF);
    button->setGeometry(x, kButtonTop, kButtonWidth, kButtonHeight);
    return button;
}

} // namespace

CTipDlg::CTipDlg(QWidget* owner)
    : CDialogBase(owner, Kind::POPUP)
    , m_close(new CStaticButton(this, ID_CLOSE))
    , m_first(MakeTextButton(this, ID_FIRST, 70))
    , m_second(MakeTextButton(this, ID_SECOND, 240))
{
    setWindowTitle(ToQt(kWindowTitle));
    m_close->SetImages(168, 170, 169);
    // The button ids map to results: first gives IDOK, second IDCANCEL and the close cross 0. Any
    // other id ends nothing but is still answered with 0.
    OnMessage(WM_SKINBUTTON_CLICK, [this](WParam, LParam id) {
        switch (id) {
        case ID_FIRST:
            EndDialog(IDOK);
            break;
        case ID_SECOND:
            EndDialog(IDCANCEL);
            break;
        case ID_CLOSE:
            EndDialog(0);
            break;
        }
        return LResult { 0 };
    });
    // Layout runs here with the default content, so the dialog has a size and placement before
    // SetContent.
    Layout();
}

void CTipDlg::SetContent(const TipContent& content)
{
    m_content = content;
    Layout();
}

void CTipDlg::Layout()
{
    const int buttons = m_content.buttons;
    // Any button bit makes the box 196 high; with no bits it is 145.
    setFixedSize(kWidth, buttons != BUTTON_NONE ? kHeightWithButtons : kHeightWithoutButtons);
    m_close->setGeometry(width() - 32, 3, 27, 22);
    m_first->setVisible((buttons & BUTTON_FIRST) != 0);
    m_second->setVisible((buttons & BUTTON_SECOND) != 0);
    // A lone first button moves to x = 160, roughly centred in the 420-pixel width (160 + 51 =
    // 211). With both buttons it sits at 70 beside the second at 240.
    m_first->move(buttons == BUTTON_BOTH ? 70 : 160, kButtonTop);
    m_second->move(240, kButtonTop);
    m_first->SetText(ToQt(m_content.firstText));
    m_second->SetText(ToQt(m_content.secondText));
    update();
}

void CTipDlg::showEvent(QShowEvent* event)
{
    CDialogBase::showEvent(event);
    raise();
    activateWindow();
}

void CTipDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    controls::PaintPopupFrame(painter, rect(), ToQt(m_content.title));

    // A message longer than its rectangle is cut at the bottom edge.
    const QRect messageBox(QPoint(25, 75), QPoint(394, 119));
    // The clip keeps a long message out of the button row below it.
    painter.setClipRect(messageBox);
    painter.setFont(FontPt(9, 600));
    painter.setPen(ToQColor(kMessageColour));
    painter.drawText(messageBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, ToQt(m_content.message));
}

int CTipDlg::Ask(QWidget* owner, const TipContent& content)
{
    int result = 0;
    // result is captured by reference, so Ask relies on RunOnUi having run the lambda before it
    // returns.
    RunOnUi([&] {
        {
            // The lock is held while Answer runs, so SetAnswerer on another thread waits until the
            // answer returns. It is released before a real box runs modally.
            std::lock_guard lock(g_answererLock);
            if (g_answerer) {
                // IsUiThread is evaluated inside the lambda, so it tells the answerer which thread
                // the lambda ran on.
                result = g_answerer->Answer(content, IsUiThread());
                return;
            }
        }
        CTipDlg dialog(owner);
        dialog.SetContent(content);
        result = dialog.DoModal();
    });
    return result;
}

void CTipDlg::SetAnswerer(ITipAnswerer* answerer)
{
    std::lock_guard lock(g_answererLock);
    g_answerer = answerer;
}
