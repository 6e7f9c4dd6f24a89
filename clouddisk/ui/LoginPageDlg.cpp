// The shared layout of the login pages: painting, the busy view and the controls' state from the logic page.
#include "clouddisk/ui/LoginPageDlg.h"

#include "clouddisk/LoginArea.h"
#include "controls/MyStatic.h"
#include "controls/PictureEx.h"
#include "controls/StaticButton.h"
#include "controls/WEEditCtrl.h"
#include "framework/Colour.h"
#include "framework/Fonts.h"
#include "framework/QtText.h"

#include <QPainter>

using namespace framework;

namespace {

constexpr ColorRef kBackground = RgbHex(0xFEFEFE);
constexpr ColorRef kHeadingColour = RgbHex(0x0DB1C1);
constexpr ColorRef kLinkOverColour = RgbHex(0x0A8A96);
constexpr ColorRef kPageTextColour = RgbHex(0x979797);
constexpr ColorRef kFrameFill = RgbHex(0xFAFAFA);
constexpr ColorRef kFrameBorder = RgbHex(0xD7D7D7);
constexpr ColorRef kMessageColour = RgbHex(0xFF6500);
constexpr int kBusyAnimation = 324;
const QRect kHeading(QPoint(106, 20), QPoint(249, 89));
const QRect kPageText(QPoint(37, 70), QPoint(326, 139));
const QRect kFrame(QPoint(37, 132), QPoint(329, 172));
const QRect kBusyText(QPoint(77, 155), QPoint(366, 224));

} // namespace

CLoginPageDlg::CLoginPageDlg(QWidget* parent, clouddisk::LoginArea& area, int number, const Layout& layout)
    : CDialogBase(parent, Kind::CHILD)
    , m_area(area)
    , m_number(number)
    , m_layout(layout)
{
    resize(kWidth, kHeight);
    // A zero editId means the page has no field. m_field then stays null, and Refresh, the click
    // handler and paintEvent all check for that.
    if (layout.editId) {
        m_field = new CWEEditCtrl(this, layout.editId);
        m_field->SetColours(kFrameFill, RgbHex(0xF0F0F0), 0x434343, RgbHex(0xA0A0A0));
        m_field->SetFrameColour(kFrameFill);
        m_field->SetPassword(layout.password);
        // A fieldLimit of zero leaves the edit's own length limit in place.
        if (layout.fieldLimit)
            m_field->setMaxLength(layout.fieldLimit);
        // The field sits inside the frame painted by paintEvent. The frame runs from x 37 to 329
        // and y 132 to 172; the field runs from 47 to 319 and 140 to 164.
        m_field->setGeometry(47, 140, 272, 24);
    }
    m_main = new CStaticButton(this, layout.mainId);
    m_main->SetMode(CStaticButton::MODE_STRETCH_TEXT);
    m_main->SetImages(209, 211, 210);
    m_main->SetFont(18, 600);
    m_main->SetTextColours(0xFFFFFF, 0xFFFFFF);
    m_main->setGeometry(40, 232, 293, 40);
    if (layout.linkId) {
        m_link = new CStaticButton(this, layout.linkId);
        m_link->SetMode(CStaticButton::MODE_COLOUR_TEXT);
        m_link->SetStateColours(kBackground, kBackground, kBackground);
        m_link->SetFont(13, 400);
        m_link->SetTextColours(kHeadingColour, kLinkOverColour);
        m_link->SetTextPosition(0, 1);
        m_link->setGeometry(layout.link);
    }
    m_label = new CMyStatic(this, layout.labelId);
    m_label->SetTextColour(kMessageColour);
    m_label->SetFont(14);
    m_label->setGeometry(layout.label);
    // The busy animation starts hidden; Refresh shows and starts it only while the logic page is
    // busy.
    m_busy = new CPictureEx(this, 0);
    m_busy->Load(kBusyAnimation);
    m_busy->setGeometry(106, 106, 130, 48);
    m_busy->hide();

    OnMessage(WM_SKINBUTTON_CLICK, [this](WParam, LParam id) {
        // The main button hands the logic page the typed text, or an empty string on pages without
        // a field.
        if (id == m_layout.mainId)
            m_area.MainButton(m_field ? FromQt(m_field->Typed()) : std::string());
        else if (id == m_layout.linkId)
            m_area.LinkButton();
        return LResult { 0 };
    });
}

clouddisk::LoginPage& CLoginPageDlg::Logic() const
{
    // The logic page is looked up on every call rather than kept, and the dereference requires the
    // area to return a non-null page for m_number.
    return *m_area.Page(m_number);
}

QString CLoginPageDlg::LabelText() const
{
    return ToQt(Logic().Message());
}

void CLoginPageDlg::Refresh()
{
    const clouddisk::LoginPage& logic = Logic();
    const bool busy = logic.Busy();
    if (m_field) {
        const clouddisk::LoginPage::FieldChange& change = logic.Field();
        // A field change is applied once per serial, so text the user has typed is not overwritten
        // on every refresh. A non-empty hint takes precedence over the text.
        if (change.serial != m_fieldSerial) {
            m_fieldSerial = change.serial;
            if (!change.hint.empty())
                m_field->SetHint(ToQt(change.hint), RgbHex(0xA6A6A6));
            else
                m_field->setText(ToQt(change.text));
        }
        m_field->setEnabled(logic.InputEnabled());
        m_field->setVisible(!busy);
    }
    m_main->SetText(ToQt(logic.MainButtonText()));
    m_main->setEnabled(logic.InputEnabled());
    m_main->setVisible(!busy);
    if (m_link)
        m_link->SetText(ToQt(logic.LinkText()));
    m_label->SetText(LabelText());
    m_label->setVisible(!busy);
    // The animation is started or stopped only when the busy state changes, so repeated refreshes
    // while busy do not restart it.
    if (busy && m_busy->isHidden()) {
        m_busy->show();
        m_busy->Draw();
    } else if (!busy && !m_busy->isHidden()) {
        m_busy->Stop();
        m_busy->hide();
    }
    // The heading, page text and frame are painted rather than being widgets, so a repaint is
    // needed for their changes to show.
    update();
}

void CLoginPageDlg::paintEvent(QPaintEvent*)
{
    const clouddisk::LoginPage& logic = Logic();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), ToQColor(kBackground));
    painter.setFont(FontPt(15, 600));
    painter.setPen(ToQColor(kHeadingColour));
    painter.drawText(kHeading, Qt::AlignCenter | Qt::TextSingleLine, ToQt(logic.Heading()));
    // While busy, only the heading and the busy text are painted. The page text and the input
    // frame are left out, matching the controls that Refresh hides.
    if (logic.Busy()) {
        painter.setFont(FontPt(13.5));
        painter.drawText(kBusyText, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, ToQt(logic.BusyText()));
        return;
    }
    painter.setFont(FontPt(10.5));
    painter.setPen(ToQColor(kPageTextColour));
    painter.drawText(kPageText, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, ToQt(logic.PageText()));
    if (m_field) {
        painter.setPen(ToQColor(kFrameBorder));
        painter.setBrush(ToQColor(kFrameFill));
        // Insetting by half a pixel puts the one-pixel antialiased border on pixel centres inside
        // kFrame, so it draws as a sharp line.
        painter.drawRoundedRect(QRectF(kFrame).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }
}
