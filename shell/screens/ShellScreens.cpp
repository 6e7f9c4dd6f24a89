// Screens of Corvane's main window against the demo environment.
#include "shell/screens/ShellScreens.h"

#include "envcheck/ui/EnvCheckDlg.h"
#include "screens/ScreenContext.h"
#include "shell/CorvaneDlg.h"
#include "shell/ShellServices.h"

#include <QElapsedTimer>

#include <string>

namespace shell::screens {
namespace {

// The program's own services, without starting the key watcher.
class ScreenServices : public CShellServices {
public:
    void StartKeyWatcher() override { }
};

// Lets the environment check that the window started at its creation finish; false when it does not end with
// six rows (the demo machine has the control).
bool EnvironmentCheckEnded(CCorvaneDlg& window)
{
    const CEnvCheckDlg* page = window.findChild<CEnvCheckDlg*>();
    QElapsedTimer timer;
    timer.start();
    while (page && page->Status() != "环境检测完成!" && timer.elapsed() < 20000)
        ::screens::ScreenContext::Settle(20);
    return page && page->Status() == "环境检测完成!" && page->Rows().size() == 6;
}

} // namespace

void RenderShellScreens(::screens::ScreenContext& context)
{
    ::screens::DemoEnvironment& demo = context.Demo();
    demo.InsertKeyWithCertificate("91350100MA8T2K4X1Q", "福州榕安软件科技有限公司");
    ScreenServices services;
    CCorvaneDlg window(demo.Config(), services, {});
    window.InitialiseWithoutStartupCheck();
    if (!EnvironmentCheckEnded(window))
        context.Fail("shell: the environment check of the main window did not end with six rows");
    const char* names[] = { "shell-envcheck", "shell-certificates", "shell-service", "shell-vouchers" };
    for (int page = 0; page < 4; ++page) {
        window.ShowPage(page);
        context.Save(window, names[page]);
    }
}

} // namespace shell::screens
