// Screens of Corvane's main window against the demo environment.
#include "shell/screens/ShellScreens.h"

#include "screens/ScreenContext.h"
#include "shell/CorvaneDlg.h"
#include "shell/ShellServices.h"

#include <string>

namespace shell::screens {
namespace {

// The program's own services, without starting the key watcher.
class ScreenServices : public CShellServices {
public:
    void StartKeyWatcher() override { }
};

} // namespace

void RenderShellScreens(::screens::ScreenContext& context)
{
    ::screens::DemoEnvironment& demo = context.Demo();
    demo.InsertKeyWithCertificate("91350100MA8T2K4X1Q", "福州榕安软件科技有限公司");
    ScreenServices services;
    CCorvaneDlg window(demo.Config(), services, {});
    window.InitialiseWithoutStartupCheck();
    const char* names[] = { "shell-envcheck", "shell-certificates", "shell-service", "shell-vouchers" };
    for (int page = 0; page < 4; ++page) {
        window.ShowPage(page);
        context.Save(window, names[page]);
    }
}

} // namespace shell::screens
