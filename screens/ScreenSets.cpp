// The table of screen sets: each part of the programs renders its own pages and dialogs.
#include "screens/ScreenSets.h"

#include "certs/ui/screens/CertScreens.h"
#include "clouddisk/ui/screens/CloudDoorScreens.h"
#include "clouddisk/ui/screens/FileAreaScreens.h"
#include "envcheck/ui/screens/EnvCheckScreens.h"
#include "guide/screens/GuideScreens.h"
#include "shell/screens/ShellScreens.h"
#include "voucher/ui/screens/VoucherScreens.h"

#include <array>

namespace screens {

// A function-local static, so the span stays valid for the whole run. main renders the sets in
// this order and matches their names against the command line.
std::span<const ScreenSet> ScreenSets()
{
    static const std::array sets {
        ScreenSet { "shell", &shell::screens::RenderShellScreens },
        ScreenSet { "certs", &certs::screens::RenderCertScreens },
        ScreenSet { "voucher", &voucher::screens::RenderVoucherScreens },
        ScreenSet { "filearea", &clouddisk::screens::RenderFileAreaScreens },
        ScreenSet { "guide", &guide::screens::RenderGuideScreens },
        ScreenSet { "envcheck", &envcheck::screens::RenderEnvCheckScreens },
        ScreenSet { "clouddoor", &clouddisk::screens::RenderCloudDoorScreens },
    };
    return sets;
}

} // namespace screens
