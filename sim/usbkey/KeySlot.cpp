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
    return platform::UnderRuntimeDir("velmora/usbkey");
}

std::string SlotImagePath()
{
    const std::string folder = SlotFolder();
    return folder.empty() ? std::string() : platform::JoinPath(folder, "key.zfk");
}

} // namespace usbkey
