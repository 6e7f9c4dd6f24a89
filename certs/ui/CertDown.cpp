// The download dialog: its fields, the check code picture and the download's message table.
#include "certs/ui/CertDown.h"

#include "certs/CertDownTips.h"
#include "certs/CertDownload.h"
#include "certs/ui/CertWidgets.h"
#include "controls/MyStatic.h"
#include "controls/TipDlg.h"
#include "controls/WEEditCtrl.h"
#include "framework/QtText.h"
#include "net/ServiceClient.h"

#include <QRegularExpressionValidator>

using namespace certui;
using framework::FromQt;
using framework::ToQt;

CCertDown::CCertDown(QWidget* parent, certs::CertFacade& facade, ParamConfig& config)
    : CCertPopup(parent, 420, 300, QStringLiteral("下载新证书"))
    , m_facade(facade)
    , m_config(config)
    , m_tax(MakeEdit(this, ID_TAX, QRect(134, 62, 230, 30), 20))
    , m_downCode(MakeEdit(this, ID_DOWN_CODE, QRect(134, 104, 230, 30), 20))
    , m_check(MakeEdit(this, ID_CHECK, QRect(134, 146, 96, 30), 4))
    , m_picture(new CMyStatic(this, ID_CHECK_PICTURE))
{
    const int align = Qt::AlignRight | Qt::AlignVCenter;
    MakeLabel(this, ID_TAX_CAPTION, QStringLiteral("单位税号："), QRect(30, 62, 100, 30))
        ->SetAlignment(align);
    MakeLabel(this, ID_CODE_CAPTION, QStringLiteral("   下载码："), QRect(30, 104, 100, 30))
        ->SetAlignment(align);
    MakeLabel(this, ID_CHECK_CAPTION, QStringLiteral("   验证码："), QRect(30, 146, 100, 30))
        ->SetAlignment(align);
    m_check->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_check));
    m_picture->SetMode(CMyStatic::MODE_PICTURE_TEXT);
    m_picture->SetImage(kCheckCodeBitmap);
    m_picture->SetFont(18, 700);
    m_picture->SetTextColour(kTeal);
    m_picture->setGeometry(240, 148, 80, 26);
    MakeTextLink(this, ID_NEW_CHECK, QStringLiteral("换一张"), QRect(326, 148, 52, 26));
    MakeLabel(this, ID_NOTE, QStringLiteral("温馨提示:证书助手只能下载电脑证书哦！"), QRect(50, 192, 330, 24),
        13, kAmber);
    MakeButton(this, ID_START, QStringLiteral("开始下载"), QRect(94, 238, 102, 32));
    MakeButton(this, ID_CANCEL, QStringLiteral("取消"), QRect(224, 238, 102, 32), false);
    NewCheckCode();
}

void CCertDown::NewCheckCode()
{
    m_checkCode = certs::MakeCheckCode();
    m_picture->SetText(ToQt(m_checkCode));
}

int CCertDown::StartDownload()
{
    const net::ServiceClient client(m_config);
    const certs::CertDownloadInput input { FromQt(m_tax->Typed()), FromQt(m_downCode->Typed()),
        FromQt(m_check->Typed()), m_checkCode };
    const int result = certs::downloadCert(client, m_facade, input);
    if (result == 0) {
        EndDialog(framework::IDOK);
        return result;
    }
    CTipDlg::Ask(this, certs::CertDownTip(result));
    NewCheckCode();
    return result;
}

void CCertDown::OnButton(int id)
{
    switch (id) {
    case ID_START:
        StartDownload();
        break;
    case ID_NEW_CHECK:
        NewCheckCode();
        break;
    case ID_CANCEL:
        OnClose();
        break;
    }
}
