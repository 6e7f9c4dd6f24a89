// Slot folder and image name.
#include "sim/usbkey/KeySlot.h"

#include "platform/Environment.h"
#include "platform/Paths.h"

namespace usbkey {

std::string SlotFolder()
{
    const std::optional<std::string> configured = platform::EnvironmentValue("VELMORA_USBKEY_SLOT");
    if (configured && !configured->empty())
        return *configured;
    return platform::JoinPath(platform::JoinPath(platform::RuntimeDir(), "velmora"), "usbkey");
}

std::string SlotImagePath()
{
    return platform::JoinPath(SlotFolder(), "key.zfk");
}

} // namespace usbkey
