// Key texts from the settings.
#include "CloudKeys.h"

#include "config/Settings.h"

namespace clouddisk {

CloudKeys LoadCloudKeys()
{
    return { ReadSetting(setting::kDesKeyY), ReadSetting(setting::kDesKeyN) };
}

} // namespace clouddisk
