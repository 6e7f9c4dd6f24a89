// Opening reads the remembered folder and creates it; browse, remember and the queuing of the files.
#include "clouddisk/ui/YPDownPathDlg.h"

#include "clouddisk/ui/FileTypeIcon.h"
#include "config/ParamConfig.h"
#include "controls/MyCheckBox.h"
#include "controls/MyStatic.h"
#include "controls/PopupFrame.h"
#include "controls/StaticButton.h"
#include "controls/WEEditCtrl.h"
#include "framework/Fonts.h"
#include "framework/QtText.h"
#include "framework/SystemDialogs.h"
#include "platform/Paths.h"

#include <QPainter>

#include <array>

using namespace framework;

namespace {

constexpr ColorRef kLightGrey = 0xA7A7A7;
constexpr ColorRef kGrey = 0x9D9D9D;
constexpr ColorRef kTeal = 0xC0AB0C;

CMyStatic* MakeLabel(
    QWidget* parent, int id, const std::string& text, QRect place, int pixels, ColorRef colour)
{
    auto* label = new CMyStatic(parent, id, ToQt(text));
    label->SetFont(pixels);
    label->SetTextColour(colour);
    label->setGeometry(place);
    return label;
}

// Text buttons take their three images in SetImages order and draw bold text in one colour for
// every state.
CStaticButton* MakeTextButton(QWidget* parent, int id, const char* text, QRect place, int pixels,
    std::array<int, 3> images, ColorRef textColour)
{
    auto* button = new CStaticButton(parent, id);
    button->SetImages(images[0], images[1], images[2]);
    button->SetMode(CStaticButton::MODE_STRETCH_TEXT);
    button->SetText(ToQt(text));
    button->SetFont(pixels, 600);
    button->SetTextColours(textColour, textColour);
    button->setGeometry(place);
    return button;
}

} // namespace

CYPDownPathDlg::CYPDownPathDlg(
    QWidget* owner, std::string idList, std::string names, std::string size, AddDownload add)
    : CDialogBase(owner, Kind::POPUP)
    , m_idList(std::move(idList))
    , m_shownNames(clouddisk::ShownNames(names))
    , m_add(std::move(add))
    , m_location(ConfigFilePath())
{
    setWindowTitle(ToQt(kWindowTitle));
    setFixedSize(kWidth, kHeight);

    bool remembered = false;
    // DefaultFolder also reports whether the folder was remembered, which sets the check box
    // below. The folder is created at once so that its free space can be read.
    m_defaultFolder = m_location.DefaultFolder(remembered);
    platform::MakeDirs(m_defaultFolder);

    auto* close = new CStaticButton(this, ID_CLOSE);
    close->SetImages(168, 170, 169);
    close->SetBackgroundColour(kTeal);
    // The close button sits 32 pixels from the right edge, at x 448 of the 480-pixel dialog.
    close->setGeometry(kWidth - 32, 3, 27, 22);
    MakeLabel(this, ID_NAMES, m_shownNames, QRect(80, 60, 400, 20), 14, kLightGrey);
    MakeLabel(this, ID_SIZE, "文件大小：" + size, QRect(80, 80, 400, 20), 12, kGrey);
    MakeLabel(this, ID_DOWNLOAD_TO, "下载到", QRect(27, 116, 40, 20), 11, kLightGrey);
    m_folder = new CWEEditCtrl(this, ID_FOLDER);
    m_folder->setFont(FontPx(12));
    m_folder->setGeometry(74, 118, 302, 16);
    m_folder->setText(ToQt(m_defaultFolder));
    MakeTextButton(this, ID_BROWSE, "浏览", QRect(386, 111, 70, 26), 12, { 221, 220, 222 }, kTeal);
    // The free-space label starts empty and is filled by ShowFreeSpace at the end of the
    // constructor, for the default folder.
    m_freeSpace = MakeLabel(this, ID_FREE_SPACE, {}, QRect(70, 145, 330, 20), 11, kGrey);
    m_remember = new CMyCheckBox(this, ID_REMEMBER);
    m_remember->setGeometry(27, 183, 20, 20);
    m_remember->SetCheck(remembered);
    MakeLabel(this, ID_REMEMBER_TEXT, "默认此路径为下载路径", QRect(50, 183, 200, 20), 12, kGrey);
    MakeTextButton(this, ID_DOWNLOAD, "下载", QRect(292, 182, 79, 30), 14, { 209, 211, 210 }, 0xFFFFFF);
    MakeTextButton(this, ID_CANCEL, "取消", QRect(379, 182, 79, 30), 14, { 209, 211, 210 }, 0xFFFFFF);
    ShowFreeSpace(m_defaultFolder);

    // Cancel and the close button both end the dialog with IDCANCEL; only Download ends it with
    // IDOK.
    OnMessage(WM_SKINBUTTON_CLICK, [this](WParam, LParam id) {
        switch (id) {
        case ID_BROWSE:
            Browse();
            break;
        case ID_DOWNLOAD:
            Download();
            break;
        case ID_CANCEL:
        case ID_CLOSE:
            EndDialog(IDCANCEL);
            break;
        }
        return LResult { 0 };
    });
}

void CYPDownPathDlg::showEvent(QShowEvent* event)
{
    CDialogBase::showEvent(event);
    // The popup is raised and activated every time it is shown, so it comes to the front.
    raise();
    activateWindow();
}

std::string CYPDownPathDlg::Folder() const
{
    // The folder is whatever the field holds, so a path typed by hand is used as well as one
    // chosen by Browse.
    return FromQt(m_folder->text());
}

bool CYPDownPathDlg::Remembers() const
{
    return m_remember->GetCheck();
}

std::string CYPDownPathDlg::FreeSpace() const
{
    return FromQt(m_freeSpace->Text());
}

void CYPDownPathDlg::ShowFreeSpace(const std::string& folder)
{
    // A folder whose free space cannot be asked leaves the line as it was.
    if (std::optional<std::string> text = clouddisk::FreeSpaceText(folder)) {
        m_freeSpace->SetText(ToQt(*text));
        m_freeSpace->repaint();
    }
}

void CYPDownPathDlg::Browse()
{
    FileDialogRequest request;
    request.title = "选择保存路径";
    request.folder = Folder();
    // The folder dialog opens at the current field text. Cancelling it puts the default folder
    // back in the field and leaves the free-space line unchanged.
    if (std::optional<std::string> chosen = SystemDialogs().BrowseFolder(this, request)) {
        m_folder->setText(ToQt(*chosen));
        ShowFreeSpace(*chosen);
    } else {
        m_folder->setText(ToQt(m_defaultFolder));
    }
}

void CYPDownPathDlg::Download()
{
    const std::string folder = Folder();
    // The folder and the check box state go to the location before any file is queued.
    m_location.Remember(folder, Remembers());
    // AddDownload is called once for each id SplitIdList yields, each time with the same folder,
    // and its returned value is dropped.
    for (const std::string& id : clouddisk::SplitIdList(m_idList))
        m_add(id, folder);
    EndDialog(IDOK);
}

void CYPDownPathDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    controls::PaintPopupFrame(painter, rect(), ToQt("设置下载路径"));
    painter.setPen(ToQColor(0xDAC7B4));
    // Two nested frames surround the folder field: the outer one from (70,112) to (379,135) and
    // the inner one a pixel in. The field itself lies between x 74 and 376.
    painter.drawRect(QRect(QPoint(70, 112), QPoint(379, 135)));
    painter.setPen(ToQColor(0xEAEAEA));
    painter.drawRect(QRect(QPoint(71, 113), QPoint(378, 134)));
    // A divider across the dialog, one pixel in from each side, separates the check box and
    // buttons from the rest.
    painter.drawLine(1, 170, width() - 2, 170);
    // The icon is picked from the shown names, so with several files it follows the last name's
    // extension. For example, "a.pdf/b.docx" gets the colour of the family that lists "docx".
    clouddisk::ui::DrawFileTypeIcon(painter, QRect(23, 55, 42, 42), m_shownNames);
}
