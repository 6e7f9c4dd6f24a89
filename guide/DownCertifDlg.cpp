// The download page: fields checked while typed, the check code picture, the download.
#include "guide/DownCertifDlg.h"

#include "certs/CertDownload.h"
#include "controls/MyStatic.h"
#include "controls/StaticButton.h"
#include "controls/WEEditCtrl.h"
#include "framework/QtText.h"
#include "guide/GuideDownload.h"
#include "guide/GuideSkin.h"

#include <QRegularExpressionValidator>

using namespace framework;

namespace {

// The image passed to SetImage as the check code picture's background.
constexpr int kCheckCodeGround = 160;
constexpr ColorRef kEditFrame = Rgb(0xC8, 0xCF, 0xD3);
constexpr int kLabelLeft = 130;
constexpr int kEditLeft = 220;

struct Field {
    int labelId;
    const char* label;
    int editId;
    int maxLength;
    int width;
    int top;
};

// Each row puts a label at kLabelLeft and its edit at kEditLeft on the same top, 46 pixels apart.
// The check code edit takes 4 characters and 90 pixels (220 to 310), which leaves room for the
// picture at 320 and "换一张" at 406.
constexpr Field kFields[] = {
    { CDownCertifDlg::ID_TAX_LABEL, "单位税号：", CDownCertifDlg::ID_TAX, 20, 240, 92 },
    { CDownCertifDlg::ID_CODE_LABEL, "　下载码：", CDownCertifDlg::ID_CODE, 20, 240, 138 },
    { CDownCertifDlg::ID_CHECK_LABEL, "　验证码：", CDownCertifDlg::ID_CHECK, 4, 90, 184 },
};

} // namespace

// The check code and message labels are made here so that ShowMessage and NewCheckCode can use
// them in the body.
CDownCertifDlg::CDownCertifDlg(QWidget* parent, const net::ServiceClient& client, certs::CertFacade& facade)
    : CGuidePage(parent)
    , m_client(client)
    , m_facade(facade)
    , m_picture(new CMyStatic(this, ID_CHECK_PICTURE))
    , m_message(AddLabel(ID_MESSAGE, "", QRect(kEditLeft, 226, kWidth - kEditLeft - 20, 22), Style::MESSAGE))
{
    AddLabel(ID_APPLIED, "如果您已经申请证书，请在此下载：", QRect(40, 30, kWidth - 80, 28), Style::TITLE);
    for (const Field& field : kFields) {
        AddLabel(field.labelId, field.label, QRect(kLabelLeft, field.top, 90, 30), Style::TEXT);
        auto* edit = new CWEEditCtrl(this, field.editId);
        edit->setMaxLength(field.maxLength);
        edit->SetFrameColour(kEditFrame);
        edit->setGeometry(kEditLeft, field.top, field.width, 30);
        edit->setTextMargins(6, 0, 6, 0);
        // Each user edit re-checks only the field edited and replaces the message line with its
        // text, which is empty when the field is valid. The check code field is compared with
        // m_checkCode as it is at that moment.
        QObject::connect(edit, &QLineEdit::textEdited, this, [this, id = field.editId] {
            const std::string text = Typed(id);
            if (id == ID_TAX)
                ShowMessage(guide::TaxIdFieldText(text));
            else if (id == ID_CODE)
                ShowMessage(guide::DownCodeFieldText(text));
            else
                ShowMessage(guide::CheckCodeFieldText(text, m_checkCode));
        });
    }
    // The validator refuses every non-digit keystroke, so only digits ever reach the check code
    // field.
    Edit(ID_CHECK)->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), this));

    m_picture->SetMode(CMyStatic::MODE_PICTURE_TEXT);
    m_picture->SetImage(kCheckCodeGround);
    m_picture->SetFont(16, 700);
    m_picture->SetTextColour(guide::kInk);
    m_picture->setGeometry(kEditLeft + 100, 186, 80, 26);

    auto* newCode = new CStaticButton(this, ID_NEW_CODE);
    newCode->SetMode(CStaticButton::MODE_COLOUR_TEXT);
    newCode->SetStateColours(guide::kWhite, guide::kWhite, guide::kWhite);
    newCode->SetText(ToQt("换一张"));
    newCode->SetFont(13, 400, true);
    newCode->SetTextColours(guide::kTeal, guide::kTealDark);
    newCode->setGeometry(kEditLeft + 186, 186, 50, 26);
    // A click on any skin button of the page arrives with its id in LParam; only ID_NEW_CODE draws
    // a new code.
    OnMessage(WM_SKINBUTTON_CLICK, [this](WParam, LParam id) {
        if (id == ID_NEW_CODE)
            NewCheckCode();
        return LResult { 0 };
    });
    // A first code is drawn before the page is shown, so the picture and m_checkCode agree from
    // the start.
    NewCheckCode();
}

CWEEditCtrl* CDownCertifDlg::Edit(int id) const
{
    return Item<CWEEditCtrl>(id);
}

// Gives empty text when the page has no edit with that id.
std::string CDownCertifDlg::Typed(int id) const
{
    const CWEEditCtrl* edit = Edit(id);
    return edit ? FromQt(edit->Typed()) : std::string();
}

void CDownCertifDlg::NewCheckCode()
{
    // This replaces the code that typed entries are checked against. The check field is not
    // cleared, so text typed for the old code stays in it.
    m_checkCode = certs::MakeCheckCode();
    m_picture->SetText(ToQt(m_checkCode));
}

bool CDownCertifDlg::Download()
{
    // The fields and the code shown now are read once, so the checks and the download both work on
    // the same values.
    const certs::CertDownloadInput input { Typed(ID_TAX), Typed(ID_CODE), Typed(ID_CHECK), m_checkCode };
    // A refusal here sends nothing; the message line shows the first check that failed.
    if (const std::string refused = guide::DownloadButtonText(input); !refused.empty()) {
        ShowMessage(refused);
        return false;
    }
    const int result = guide::DownloadGuideCert(m_client, m_facade, input);
    // Success clears the message line; any failure code is mapped to its text.
    ShowMessage(result == 0 ? std::string() : guide::DownloadFailureText(result));
    return result == 0;
}

QString CDownCertifDlg::Message() const
{
    return m_message->Text();
}

void CDownCertifDlg::ShowMessage(const std::string& text)
{
    m_message->SetText(ToQt(text));
}
