// The two DES key texts of the cloud service; settings whose defaults are the built-in texts.
#pragma once

#include <string>

namespace clouddisk {

struct CloudKeys {
    std::string keyY;
    std::string keyN;
};

// [Settings] DesKeyY and DesKeyN of config.ini, or the built-in key texts.
CloudKeys LoadCloudKeys();

} // namespace clouddisk
