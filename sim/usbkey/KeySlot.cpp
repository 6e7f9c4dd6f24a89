// Slot folder and image name.
#include "sim/usbkey/KeySlot.h"

#include "platform/Paths.h"

#include <cstdlib>

namespace usbkey {

std::string SlotFolder()
{
    const char* configured = std::getenv("VELMORA_USBKEY_SLOT");
    if (configured != nullptr && *configured != '\0')
        return configured;
    return platform::JoinPath(platform::JoinPath(platform::RuntimeDir(), "velmora"), "usbkey");
}

std::string SlotImagePath()
{
    return platform::JoinPath(SlotFolder(), "key.zfk");
}

} // namespace usbkey
