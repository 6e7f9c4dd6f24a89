// The password dialog: masked digit entries, the checks, and the control's answer shown as it stands.
#include "certs/ui/CertPwd.h"

#include "certs/CertFacade.h"
#include "certs/CertPinCheck.h"
#include "certs/ui/CertWidgets.h"
#include "controls/MyStatic.h"
#include "controls/TipDlg.h"
#include "controls/WEEditCtrl.h"
#include "crypto/Wipe.h"
#include "framework/QtText.h"

#include <QRegularExpressionValidator>

using namespace certui;

namespace {

constexpr int kPinLength = 8;

CWEEditCtrl* PinEdit(QWidget* parent, int id, int y)
{
    CWEEditCtrl* edit = MakeEdit(parent, id, QRect(150, y, 210, 30), kPinLength);
    edit->SetPassword(true);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    return edit;
}

// The entry as UTF-8; the caller wipes its copy.
std::string Entry(const CWEEditCtrl* edit)
{
    return framework::FromQt(edit->Typed());
}

} // namespace

CCertPwd::CCertPwd(QWidget* parent, certs::CertFacade& facade, std::string taxId)
    : CCertPopup(parent, 420, 350, QStringLiteral("修改证书密码"), ID_CLOSE)
    , m_facade(facade)
    , m_taxId(std::move(taxId))
    , m_current(PinEdit(this, ID_CURRENT, 84))
    , m_new(PinEdit(this, ID_NEW, 124))
    , m_confirm(PinEdit(this, ID_CONFIRM, 164))
{
    MakeLabel(this, ID_HEADING, QStringLiteral("数字证书密码修改："), QRect(30, 48, 300, 26), 15, kInk, 600);
    const int align = Qt::AlignRight | Qt::AlignVCenter;
    MakeLabel(this, ID_CURRENT_CAPTION, QStringLiteral("原始密码："), QRect(40, 84, 106, 30))
        ->SetAlignment(align);
    MakeLabel(this, ID_NEW_CAPTION, QStringLiteral("新设密码："), QRect(40, 124, 106, 30))
        ->SetAlignment(align);
    MakeLabel(this, ID_CONFIRM_CAPTION, QStringLiteral("确认密码："), QRect(40, 164, 106, 30))
        ->SetAlignment(align);
    MakeButton(this, ID_CHANGE, QStringLiteral("确认修改"), QRect(159, 210, 102, 32));
    MakeLabel(this, ID_NOTES, QStringLiteral("注意事项："), QRect(30, 256, 200, 20), 13, kInk, 600);
    MakeLabel(this, ID_NOTE_1, QStringLiteral("1 导入的旧证书初始密码默认为24682468"),
        QRect(44, 278, 360, 20), 12, kMuted);
    MakeLabel(this, ID_NOTE_2, QStringLiteral("2 新密码必须为8位数字"), QRect(44, 298, 360, 20), 12, kMuted);
    MakeLabel(this, ID_NOTE_3, QStringLiteral("3 累计多次输入错误密码，USBKey证书将被锁定"),
        QRect(44, 318, 360, 20), 12, kMuted);
}

void CCertPwd::ConfirmChange()
{
    std::string current = Entry(m_current);
    std::string newPin = Entry(m_new);
    std::string confirmation = Entry(m_confirm);
    std::string message;
    int result = -1;
    if (std::optional<std::string> refused = certs::CheckPinEntries(current, newPin, confirmation))
        message = *refused;
    else
        result = m_facade.changeCertPin(m_taxId, current, newPin, message);
    crypto::Wipe(current);
    crypto::Wipe(newPin);
    crypto::Wipe(confirmation);
    if (result == 0) {
        EndDialog(framework::IDOK);
        return;
    }
    if (!message.empty())
        CTipDlg::Ask(this, certs::PinTip(message));
}

void CCertPwd::OnButton(int id)
{
    if (id == ID_CHANGE)
        ConfirmChange();
}
