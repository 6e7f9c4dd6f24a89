// The environment check page against the demo environment: browsers as desktop entries of its sandbox, the
// control stand-in registered or not, and a slowed version check to catch a repair under way.
#include "envcheck/ui/screens/EnvCheckScreens.h"

#include "controls/ListCtrlCl.h"
#include "envcheck/testsupport/ControlHost.h"
#include "envcheck/ui/EnvCheckDlg.h"
#include "platform/FileIo.h"
#include "platform/Paths.h"
#include "screens/ScreenContext.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>

#include <filesystem>
#include <functional>
#include <memory>

namespace envcheck::screens {
namespace {

using ::screens::DemoEnvironment;
using ::screens::ScreenContext;

constexpr const char* kVersionCheck = "/corvane/ocxJson/ocxVersionCheck.action";

bool WaitFor(const std::function<bool()>& done, int milliseconds = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ScreenContext::Settle();
    return done();
}

// The page with a host made now (so that it sees the control as registered at this moment).
struct Page {
    explicit Page(ParamConfig& config)
        : host(std::make_unique<testsupport::ControlHost>())
        , dialog(std::make_unique<CEnvCheckDlg>(nullptr, config, *host))
    {
        dialog->resize(776, 453);
    }
    bool Check()
    {
        dialog->StartCheck();
        return WaitFor([this] { return !dialog->Runner().CheckRunning(); });
    }

    std::unique_ptr<testsupport::ControlHost> host;
    std::unique_ptr<CEnvCheckDlg> dialog;
};

std::string ApplicationsDir(DemoEnvironment& demo)
{
    return demo.Sandbox().Path("home/.local/share/applications");
}

void AddBrowsers(DemoEnvironment& demo)
{
    const std::string program = platform::JoinPath(demo.BinDir(), "comreg");
    const std::pair<const char*, const char*> browsers[]
        = { { "google-chrome", "Google Chrome" }, { "firefox", "Firefox" } };
    for (const auto& [id, name] : browsers)
        demo.Sandbox().WriteFile("home/.local/share/applications/" + std::string(id) + ".desktop",
            "[Desktop Entry]\nType=Application\nName=" + std::string(name) + "\nExec=" + program
                + " %U\nCategories=Network;WebBrowser;\n");
    demo.Sandbox().WriteFile("home/.config/mimeapps.list",
        "[Default Applications]\nx-scheme-handler/http=google-chrome.desktop\n");
}

void ClickAction(CEnvCheckDlg& page, int row)
{
    CListCtrlCl& list = *page.List();
    const QPoint at = list.CellRect(row, 1).center();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), list.mapToGlobal(QPointF(at)), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&list, &press);
}

} // namespace

void RenderEnvCheckScreens(ScreenContext& context)
{
    DemoEnvironment& demo = context.Demo();
    const std::string control = platform::JoinPath(demo.BinDir(), "libCAControl.so");
    // Repairs verify installers against the service's publisher key beside the program.
    demo.Sandbox().WriteFile("program/publisher.pem",
        platform::ReadWholeFile(demo.Sandbox().Path("ca/publisher/publisher.pem")).value_or(""));

    AddBrowsers(demo);
    {
        Page clean(demo.Config());
        if (!clean.Check() || clean.dialog->Rows().size() != 6)
            context.Fail("envcheck: the clean check did not show six rows");
        context.Save(*clean.dialog, "envcheck-clean");
    }

    std::filesystem::remove_all(ApplicationsDir(demo));
    demo.RunTool("comreg", { "/u", "/s", control });
    {
        Page failed(demo.Config());
        if (!failed.Check() || failed.dialog->Rows().size() != 4)
            context.Fail("envcheck: the check without the control did not stop at row 3");
        context.Save(*failed.dialog, "envcheck-failed");

        // The installation asks for the package's address first; a slow answer keeps the repair on screen.
        demo.Service().SetFault(kVersionCheck, { { "delay", "1500" }, { "times", "1" } });
        ClickAction(*failed.dialog, 3);
        ScreenContext::Settle(300);
        if (!failed.dialog->Runner().Busy(Repair::CONTROL_INSTALL))
            context.Fail("envcheck: the control installation did not start");
        context.Save(*failed.dialog, "envcheck-repairing");
        if (!WaitFor([&] { return !failed.dialog->Runner().Busy(Repair::CONTROL_INSTALL); })
            || failed.dialog->Rows().size() != 6)
            context.Fail("envcheck: the control installation did not finish");
        context.Save(*failed.dialog, "envcheck-repaired");
        failed.dialog->Runner().Wait();
    }
    demo.Service().ClearFaults();
    // The demo goes on with the control registered from the build folder, as it started.
    demo.RunTool("comreg", { "/s", control });
    std::filesystem::remove(demo.Sandbox().Path("home/.config/mimeapps.list"));
}

} // namespace envcheck::screens
