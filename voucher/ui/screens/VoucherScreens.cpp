// Screens of the voucher view against the demo environment: the demo taxpayer logs in with the SMS code the
// service kept, lists the current period and prints it into a PDF file, whose first page is shown too.
#include "voucher/ui/screens/VoucherScreens.h"

#include "voucher/ui/PrintAuthDlg.h"
#include "voucher/ui/PrintDlg.h"
#include "voucher/ui/PrintMsgDlg.h"

#include "voucher/TaxPeriod.h"

#include "controls/BitComboBox.h"
#include "controls/WEEditCtrl.h"
#include "controls/testsupport/TipScript.h"
#include "framework/testsupport/ScriptedSystemDialogs.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "screens/ScreenContext.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace voucher::screens {
namespace {

constexpr const char* kTaxpayer = "91320100MA1XDEMO01";
constexpr const char* kMobile = "13900000002";
constexpr const char* kListPath = "/corvane/printvoucher/getTailMessage.action";

// A click into the field (its hint leaves), then the text as typed.
void Type(CDialogBase* page, int id, const char* text)
{
    auto* field = page->Item<CWEEditCtrl>(id);
    const QPointF centre = QRectF(field->rect()).center();
    QMouseEvent press(QEvent::MouseButtonPress, centre, field->mapToGlobal(centre), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &press);
    field->clear();
    field->insert(QString::fromUtf8(text));
}

void Press(CDialogBase* page, int id)
{
    page->SendMessage(framework::WM_SKINBUTTON_CLICK, 0, id);
}

bool WaitForList(CPrintMsgDlg* page)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 20000) {
        ::screens::ScreenContext::Settle(20);
        if (!page->IsQuerying() && page->DisplayState() == VoucherPage::LIST_SHOWN)
            return true;
    }
    return false;
}

std::string CurrentPeriod()
{
    const platform::LocalTime now = platform::NowLocal();
    return PeriodList(now.year, now.month).front();
}

bool SavePicture(::screens::ScreenContext& context, const QPixmap& pixmap, const std::string& name)
{
    QLabel picture;
    picture.setPixmap(pixmap);
    picture.resize(pixmap.size());
    return context.Save(picture, name);
}

// The login page with its contact list dropped down over it.
bool SaveWithContacts(::screens::ScreenContext& context, CPrintDlg& view, const std::string& name)
{
    auto* contacts = view.AuthPage()->Item<CBitComboBox>(CPrintAuthDlg::ID_CONTACTS);
    contacts->showPopup();
    ::screens::ScreenContext::Settle();
    const QPixmap list = contacts->view()->window()->grab();
    contacts->hidePopup();
    QPixmap page = view.grab();
    QPainter painter(&page);
    painter.drawPixmap(contacts->mapTo(&view, QPoint(0, contacts->height())), list);
    painter.end();
    return SavePicture(context, page, name);
}

// The first page of `pdf` as the printer would put it on paper, at 100 dots per inch.
bool SavePrintedPage(::screens::ScreenContext& context, const std::string& pdf, const std::string& name)
{
    const std::string prefix = context.Demo().Sandbox().Path(name);
    const std::optional<platform::ToolResult> rendered = platform::RunTool(
        "pdftoppm", { "-png", "-r", "100", "-f", "1", "-l", "1", "-singlefile", pdf, prefix });
    QPixmap page;
    if (!rendered || rendered->exitCode != 0 || !page.load(QString::fromStdString(prefix + ".png"))) {
        context.Fail("pdftoppm (poppler-utils) could not render " + pdf);
        return false;
    }
    return SavePicture(context, page, name);
}

} // namespace

void RenderVoucherScreens(::screens::ScreenContext& context)
{
    ::screens::DemoEnvironment& demo = context.Demo();
    caservice::testsupport::CaServiceProcess& service = demo.Service();
    CTipScript tips;
    framework::ScriptedSystemDialogs dialogs;
    framework::SetSystemDialogs(&dialogs);
    // Two more payments of the period, one of them paid in another month.
    for (const char* number : { "3202015070009", "3202015070010" })
        service.AdminPost("/admin/voucher/records",
            { { "nsrsbh", kTaxpayer }, { "period", CurrentPeriod() }, { "SPHM", number },
                { "JKSJ", "2015\\07\\15" }, { "SJJE", "1005.00" }, { "BZ", "补缴" } });

    CPrintDlg view(nullptr);
    CPrintAuthDlg* login = view.AuthPage();
    context.Save(view, "voucher-login-start");
    Type(login, CPrintAuthDlg::ID_NUMBER, kTaxpayer);
    Press(login, CPrintAuthDlg::ID_CONFIRM);
    Press(login, CPrintAuthDlg::ID_GET_CODE);
    const std::string code
        = service.AdminGetJson("/admin/voucher/codes", { { "mobile", kMobile } })[0]["code"].asString();
    Type(login, CPrintAuthDlg::ID_CODE, code.c_str());
    context.Save(view, "voucher-login");
    SaveWithContacts(context, view, "voucher-login-contacts");

    // The first answer comes late, so that the page shows its querying state.
    service.SetFault(kListPath, { { "delay", "1500" }, { "times", "1" } });
    Press(login, CPrintAuthDlg::ID_AUTHENTICATE);
    CPrintMsgDlg* vouchers = view.MsgPage();
    if (view.CurrentPage() != CPrintDlg::PAGE_VOUCHERS) {
        context.Fail("the demo taxpayer was not authenticated");
        framework::SetSystemDialogs(nullptr);
        return;
    }
    ::screens::ScreenContext::Settle(300);
    context.Save(view, "voucher-querying");
    if (!WaitForList(vouchers))
        context.Fail("the voucher list did not arrive");
    context.Save(view, "voucher-list");

    const std::string pdf = demo.Sandbox().Path("voucher.pdf");
    dialogs.PushAnswer({ pdf });
    Press(vouchers, CPrintMsgDlg::ID_PRINT);
    SavePrintedPage(context, pdf, "voucher-printed");
    framework::SetSystemDialogs(nullptr);
}

} // namespace voucher::screens
