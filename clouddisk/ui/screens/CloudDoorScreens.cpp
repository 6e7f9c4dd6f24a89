// The selection, the opening cloud disk, the buy page and each login page, against the demo service.
#include "clouddisk/ui/screens/CloudDoorScreens.h"

#include "certs/CertFacade.h"
#include "clouddisk/CloudLogin.h"
#include "clouddisk/ui/IncrementDlg.h"
#include "clouddisk/ui/YPLoginNavDlg.h"
#include "clouddisk/ui/YPNavDlg.h"
#include "envcheck/SysInfo.h"
#include "screens/ScreenContext.h"

#include <QElapsedTimer>

#include <ctime>
#include <functional>
#include <string>

namespace clouddisk::screens {
namespace {

constexpr const char* kDemoMobile = "13800138000";
constexpr const char* kTariffPath = "/corvane/yunpan/wheComTariffOpen.action";
constexpr const char* kKeyLoginPath = "/corvane/yunpan/loginWithKey.action";

// Polls the condition, letting the event loop settle 20 ms at a time, for up to 10 s. The result
// is the condition's last value, so a wait that runs out reports false.
bool WaitFor(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 10000)
        ::screens::ScreenContext::Settle(20);
    return done();
}

// The value-added services page alone, at the size the main window gives it.
struct Page {
    // The facade reads the list by reference, so certificates added later with AddCertificate are
    // seen by the page.
    explicit Page(ParamConfig& config)
        : facade(nullptr, list)
        , page(nullptr, config, facade)
    {
        page.resize(776, 453);
    }
    void AddCertificate(const std::string& taxId)
    {
        certs::Cert cert;
        cert.taxId = taxId;
        list.PushBack(cert);
    }
    CYPLoginNavDlg& Login() { return *page.CloudView()->LoginPages(); }

    certs::CertList list;
    certs::CertFacade facade;
    CIncrementDlg page;
};

void RenderLoginPages(::screens::ScreenContext& context, Page& page)
{
    ::screens::DemoEnvironment& demo = context.Demo();
    CYPLoginNavDlg& login = page.Login();
    LoginArea& area = login.Area();
    // A wrong login page is recorded as a failure, but the screenshot is still saved and the run
    // goes on.
    const auto save = [&](const char* name, int expectedPage) {
        if (area.CurrentPage() != expectedPage)
            context.Fail(std::string(name) + ": login page " + std::to_string(area.CurrentPage()));
        context.Save(page.page, name);
    };
    // Presses the main button with the typed text, then waits until no login request is running
    // before the next step.
    const auto click = [&](const std::string& typed) {
        area.MainButton(typed);
        WaitFor([&] { return login.RequestsRunning() == 0; });
        ::screens::ScreenContext::Settle(50);
    };

    save("clouddisk-login-phone", 4);
    // The key login is delayed by 1500 ms, so the busy state can be captured while its request is
    // still running.
    demo.Service().SetFault(kKeyLoginPath, { { "delay", "1500" } });
    area.MainButton(kDemoMobile);
    save("clouddisk-login-busy", 4);
    WaitFor([&] { return login.RequestsRunning() == 0; });
    ::screens::ScreenContext::Settle(50);
    // Faults are cleared only after the delayed request has ended, so the next request goes
    // through at normal speed.
    demo.Service().ClearFaults();
    area.MainButton("00000000");
    WaitFor([&] { return login.RequestsRunning() == 0; });
    ::screens::ScreenContext::Settle(50);
    save("clouddisk-login-password", 5);

    const CSysInfo sysInfo;
    // Six errors, the last one 80 seconds ago, set up the lockout shown on page 5. The count is
    // reset afterwards so that the later steps can log in.
    sysInfo.SetLoginErrorCount(6);
    sysInfo.SetLoginErrorTime(std::to_string(std::time(nullptr) - 80));
    area.ShowLoginPage(5, false);
    save("clouddisk-login-lockout", 5);
    sysInfo.SetLoginErrorCount(0);

    area.LinkButton();
    save("clouddisk-login-sms", 7);
    area.LinkButton();
    save("clouddisk-login-mail", 8);
    click("demo@velmora.test");
    save("clouddisk-login-sent", 9);

    area.Enter();
    click("13912345678");
    save("clouddisk-login-signup", 6);

    // The demo account's password is read from the service's admin interface rather than fixed
    // here.
    const std::string password
        = demo.Service()
              .AdminGetJson("/admin/cloud/account", { { "mobile", kDemoMobile } })["password"]
              .asString();
    area.Enter();
    click(kDemoMobile);
    click(password);
    // Page 2 of the container is the login pages; the save then expects login page 4.
    page.page.CloudView()->ShowCloudPage(2); // as after logging out
    save("clouddisk-login-saved", 4);
}

} // namespace

void RenderCloudDoorScreens(::screens::ScreenContext& context)
{
    ::screens::DemoEnvironment& demo = context.Demo();
    {
        Page page(demo.Config());
        context.Save(page.page, "clouddisk-selection");
        // The tariff check is delayed so the opening state is still showing when it is saved.
        // Faults are cleared only after the check has ended.
        demo.Service().SetFault(kTariffPath, { { "delay", "1500" } });
        page.AddCertificate("91350100MA8T2K4X1Q");
        page.page.ShowView(CIncrementDlg::VIEW_CLOUD);
        context.Save(page.page, "clouddisk-opening");
        WaitFor([&] { return !page.page.CloudView()->Checking(); });
        demo.Service().ClearFaults();
    }
    {
        Page page(demo.Config());
        page.page.ShowView(CIncrementDlg::VIEW_CLOUD);
        // Without any certificate, the check must end on the buy page, page 1.
        if (!WaitFor([&] { return !page.page.CloudView()->Checking(); }))
            context.Fail("the cloud disk did not open");
        if (page.page.CloudView()->CurrentPage() != 1)
            context.Fail("no certificate: not the buy page");
        context.Save(page.page, "clouddisk-buy");
    }
    {
        Page page(demo.Config());
        page.AddCertificate("91350100MA8T2K4X1Q");
        page.page.ShowView(CIncrementDlg::VIEW_CLOUD);
        WaitFor([&] { return !page.page.CloudView()->Checking(); });
        if (page.page.CloudView()->CurrentPage() != 2)
            context.Fail("a company with the service: not the login pages");
        RenderLoginPages(context, page);
    }
    // Each scene has its own Page, destroyed at the end of its block. Finally the process login is
    // reset so that later screens start logged out.
    ProcessLogin().loggedIn = false;
}

} // namespace clouddisk::screens
