// Key texts from the settings.
#include "CloudKeys.h"

#include "shell/config/Settings.h"

namespace clouddisk {

CloudKeys LoadCloudKeys()
{
    return { ReadSetting("DesKeyY", "QW&VB-MXPN"), ReadSetting("DesKeyN", "KMWPRBNGSV") };
}

} // namespace clouddisk
