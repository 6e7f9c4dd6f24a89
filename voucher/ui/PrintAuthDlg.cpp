// The taxpayer login page: its controls, painting and the three actions over the login logic.
#include "voucher/ui/PrintAuthDlg.h"

#include "voucher/ui/PrintDlg.h"
#include "voucher/ui/VoucherSkin.h"

#include "controls/BitComboBox.h"
#include "controls/StaticButton.h"
#include "controls/WEEditCtrl.h"
#include "framework/Colour.h"
#include "framework/Fonts.h"
#include "framework/QtText.h"

#include <QPainter>

using namespace framework;

namespace {

// Colours of the hint text set in Reset and of the title, panel border, field frames and red note
// drawn in paintEvent.
constexpr ColorRef kHintColour = RgbHex(0xA6A6A6);
constexpr ColorRef kTitleColour = RgbHex(0x434343);
constexpr ColorRef kPanelBorder = RgbHex(0xD7D7D7);
constexpr ColorRef kFieldFrame = RgbHex(0xCFCFCF);
constexpr ColorRef kNoteColour = RgbHex(0xE60012);
// Built from two corners, so it covers x 215 to 580 and y 50 to 360 inclusive, 366 by 311 pixels.
const QRect kPanel(QPoint(215, 50), QPoint(580, 360));
// The line under the title; the title is centred in the band between the panel top and this line.
constexpr int kDividerY = 86;
// The frames around the number and code fields, which fill them but for a margin of four pixels.
const QRect kNumberFrame(230, 102, 240, 28);
const QRect kCodeFrame(230, 185, 240, 28);

// Creates an edit control on the dialog with the given control id and places it.
CWEEditCtrl* MakeField(QWidget* parent, int id, const QRect& geometry)
{
    auto* field = new CWEEditCtrl(parent, id);
    field->setGeometry(geometry);
    return field;
}

} // namespace

// The edit fields lie four pixels inside the frames that paintEvent draws around them.
CPrintAuthDlg::CPrintAuthDlg(QWidget* parent)
    : CDialogBase(parent, Kind::CHILD)
    , m_number(MakeField(this, ID_NUMBER, QRect(234, 106, 232, 20)))
    , m_contacts(new CBitComboBox(this, ID_CONTACTS))
    , m_code(MakeField(this, ID_CODE, QRect(234, 189, 232, 20)))
{
    // Twenty characters, as many as the voucher query keeps of the taxpayer number.
    m_number->setMaxLength(20);
    m_contacts->setGeometry(230, 145, 338, 28);
    using voucher::ui::MakeTextButton;
    MakeTextButton(this, ID_CONFIRM, QStringLiteral("确  认"), QRect(477, 102, 89, 28));
    MakeTextButton(this, ID_GET_CODE, QStringLiteral("获取验证码"), QRect(477, 183, 89, 28));
    MakeTextButton(this, ID_AUTHENTICATE, QStringLiteral("立即认证"), QRect(264, 242, 252, 34));
    // One handler serves all three buttons, telling them apart by the control id in the LParam;
    // other ids do nothing and still return 0.
    OnMessage(WM_SKINBUTTON_CLICK, [this](WParam, LParam id) {
        switch (id) {
        case ID_CONFIRM:
            OnConfirm();
            break;
        case ID_GET_CODE:
            OnGetCode();
            break;
        case ID_AUTHENTICATE:
            OnAuthenticate();
            break;
        }
        return LResult { 0 };
    });
    // Runs last, once all controls exist, to set the hints and fill the contact list.
    Reset();
}

void CPrintAuthDlg::Reset()
{
    m_number->SetHint(ToQt(kNumberHint), kHintColour);
    m_code->SetHint(ToQt(kCodeHint), kHintColour);
    // The login logic is reset before ShowContacts, so the list is rebuilt from the fresh state.
    m_login.Reset();
    ShowContacts();
}

void CPrintAuthDlg::ShowContacts()
{
    // Cleared first so that entries from an earlier lookup do not pile up.
    m_contacts->clear();
    for (const std::string& entry : m_login.Entries())
        m_contacts->addItem(ToQt(entry));
    // Index 0 is marked as the placeholder only while the login logic shows one; -1 marks none.
    m_contacts->SetPlaceholderIndex(m_login.ShowsPlaceholder() ? 0 : -1);
    m_contacts->setCurrentIndex(0);
}

void CPrintAuthDlg::Tell(const std::string& message)
{
    voucher::ui::ShowTip(this, voucher::TaxpayerLogin::kTitle, message);
}

void CPrintAuthDlg::OnConfirm()
{
    // The hint flag tells the login logic that the field shows its hint, not a typed number.
    const std::string message = m_login.Confirm(FromQt(m_number->text()), m_number->IsShowingHint());
    // The list is rebuilt whether or not the confirm succeeded, and a message is shown only when
    // there is one.
    ShowContacts();
    if (!message.empty())
        Tell(message);
}

void CPrintAuthDlg::OnGetCode()
{
    // Whatever GetCode returns for the selected contact is shown to the user.
    Tell(m_login.GetCode(m_contacts->currentIndex()));
}

void CPrintAuthDlg::OnAuthenticate()
{
    const std::string message
        = m_login.Authenticate(m_contacts->currentIndex(), FromQt(m_code->text()), m_code->IsShowingHint());
    // When there is a message it is shown and the page stays. Only an empty one leads on to the
    // voucher page, and only if the print view exists.
    if (!message.empty()) {
        Tell(message);
        return;
    }
    if (CPrintDlg* view = CPrintDlg::Instance())
        view->ShowPage(CPrintDlg::PAGE_VOUCHERS);
}

void CPrintAuthDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ToQColor(kPanelBorder), 1));
    painter.setBrush(Qt::white);
    // The half-pixel inset puts the one-pixel antialiased border on pixel centres, so it draws
    // sharply just inside the panel.
    painter.drawRoundedRect(QRectF(kPanel).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    // Antialiasing is switched off again for the straight divider and the frames.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.drawLine(kPanel.left(), kDividerY, kPanel.right(), kDividerY);

    painter.setPen(ToQColor(kFieldFrame));
    painter.setBrush(Qt::NoBrush);
    // drawRect outlines one pixel to the right of and below the rectangle, so the -1 keeps each
    // frame within its 240 by 28 area.
    for (const QRect& frame : { kNumberFrame, kCodeFrame })
        painter.drawRect(frame.adjusted(0, 0, -1, -1));

    painter.setFont(FontPt(12, 600));
    painter.setPen(ToQColor(kTitleColour));
    // Draws the title centred in the band above the divider.
    painter.drawText(QRect(kPanel.left(), kPanel.top(), kPanel.width(), kDividerY - kPanel.top()),
        Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("打印报税凭证身份认证"));

    painter.setFont(FontPx(13));
    painter.setPen(ToQColor(kNoteColour));
    painter.drawText(QRect(265, 303, 300, 20), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
        QStringLiteral("温馨提示:首次登录或忘记验证码的用户可以"));
    painter.drawText(QRect(237, 325, 300, 20), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
        QStringLiteral("获取验证码"));
}
