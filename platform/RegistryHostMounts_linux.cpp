// Where the host bridges are mounted.
#include "RegistryHostBridges_linux.h"

namespace platform::reg {

// Each mount pairs a hive and key path with the bridge that supplies that subtree.
std::vector<RegistryMount> HostRegistryMounts()
{
    auto path = [](std::string_view text) {
        KeyPath out;
        // The parse result is not checked; the texts are fixed.
        ParseKeyPath(text, out);
        return out;
    };
    return {
        { Hive::LocalMachine, path("SOFTWARE\\Clients\\StartMenuInternet"), MakeBrowsersBridge() },
        { Hive::CurrentUser,
            path("Software\\Microsoft\\Windows\\Shell\\Associations\\UrlAssociations\\http\\UserChoice"),
            MakeUserChoiceBridge() },
        { Hive::CurrentUser, path("Software\\Microsoft\\Windows\\CurrentVersion\\Run"), MakeRunBridge() },
    };
}

} // namespace platform::reg
