// The manual choice page.
#include "guide/ManImportDlg.h"

#include "controls/MyStatic.h"
#include "controls/StaticButton.h"
#include "framework/QtText.h"
#include "framework/SystemDialogs.h"
#include "guide/GuideCertList.h"
#include "guide/GuideSkin.h"

using namespace framework;

namespace {

// Every page button uses the secondary face and size argument 13; only the id, text and place
// differ.
void PageButton(QWidget* page, int id, const char* text, const QRect& place)
{
    guide::MakeTextButton(page, id, guide::ButtonFace::SECONDARY, ToQt(text), 13)->setGeometry(place);
}

} // namespace

// The two message lines start empty and are filled only by ShowLines after a choose, add or
// confirm step.
CManImportDlg::CManImportDlg(QWidget* parent, certs::CertFacade& facade)
    : CGuidePage(parent)
    , m_facade(facade)
    , m_first(AddLabel(ID_FIRST_LINE, "", QRect(40, 126, kWidth - 80, 20), Style::TEXT))
    , m_second(AddLabel(ID_SECOND_LINE, "", QRect(40, 146, kWidth - 80, 36), Style::TEXT))
    , m_list(new CGuideCertList(this, ID_LIST, kWidth - 80))
{
    AddLabel(ID_NOTHING_FOUND, "程序没有搜到证书，如您保存有证书文件,请手工选择文件：",
        QRect(40, 16, kWidth - 80, 26), Style::TITLE);
    AddLabel(
        ID_CHOOSE_ANY, "点击下方按钮选择任意一个证书文件。", QRect(40, 44, kWidth - 80, 20), Style::TEXT);
    AddLabel(ID_FILES, "（证书文件包括：EncCert.cer EncPriKey.key SignCert.cer SignPriKey.key）",
        QRect(40, 64, kWidth - 80, 20), Style::NOTE);
    m_second->SetAlignment(Qt::AlignLeft | Qt::AlignTop); // a long folder wraps onto a second line
    PageButton(this, ID_CHOOSE, "选择证书文件", QRect(40, 92, 128, 30));
    PageButton(this, ID_ADD, "添加至导入列表", QRect(184, 92, 140, 30));
    AddLabel(
        ID_CAPTION, "证书信息如下，请您勾选需要导入的证书：", QRect(40, 184, kWidth - 80, 22), Style::TEXT);
    m_list->setGeometry(40, 208, kWidth - 80, 152);
    // Both page buttons report through WM_SKINBUTTON_CLICK with their id in the LParam; any other
    // id is ignored and the message still answers 0.
    OnMessage(WM_SKINBUTTON_CLICK, [this](WParam, LParam id) {
        if (id == ID_CHOOSE)
            OnChooseButton();
        else if (id == ID_ADD)
            OnAdd();
        return LResult { 0 };
    });
}

void CManImportDlg::OnChooseButton()
{
    FileDialogRequest request;
    request.title = "选择证书文件";
    request.filter = "证书文件 (*.cer)";
    // When the box returns no names nothing changes; otherwise only the first name is used.
    const std::vector<std::string> chosen = SystemDialogs().OpenFile(this, request, false);
    if (!chosen.empty())
        OnChosenFile(chosen.front());
}

void CManImportDlg::OnChosenFile(const std::string& file)
{
    ShowLines(m_choices.Choose(file));
}

void CManImportDlg::OnAdd()
{
    // Add reports a missing or invalid choice, a duplicate folder or a full list through its lines
    // without growing Rows, so comparing sizes tells whether the new last row must also be
    // appended to the visible list.
    const std::size_t before = m_choices.Rows().size();
    ShowLines(m_choices.Add());
    if (m_choices.Rows().size() > before)
        m_list->AppendRow(m_choices.Rows().back());
}

bool CManImportDlg::Confirm()
{
    // The list's check marks are copied into m_choices first, because Confirm decides from the
    // stored flags; SetChecked ignores rows past its checkable limit.
    for (std::size_t row = 0; row < m_choices.Rows().size(); ++row)
        m_choices.SetChecked(row, m_list->IsChecked(static_cast<int>(row)));
    // A value means nothing was imported and the page stays with that message; an empty optional
    // means the checked rows were imported.
    if (const std::optional<guide::ManualImportList::Lines> lines = m_choices.Confirm(m_facade)) {
        ShowLines(*lines);
        return false;
    }
    return true;
}

QString CManImportDlg::FirstLine() const
{
    return m_first->Text();
}

QString CManImportDlg::SecondLine() const
{
    return m_second->Text();
}

void CManImportDlg::ShowLines(const guide::ManualImportList::Lines& lines)
{
    m_first->SetText(ToQt(lines.first));
    m_second->SetText(ToQt(lines.second));
}
