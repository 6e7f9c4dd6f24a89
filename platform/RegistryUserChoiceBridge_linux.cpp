// The default web browser as the http handler's user choice.
#include "RegistryHostBridges_linux.h"

#include "RegistryXdg_linux.h"

namespace platform::reg {
namespace {

class UserChoiceBridge final : public RegistryBridge {
public:
    // The path is ignored: the key is flat and holds at most one value.
    RegistryNode Snapshot(const KeyPath&) const override
    {
        RegistryNode root;
        std::string id = DefaultBrowserId(ApplicationDesktopFiles());
        constexpr std::string_view kSuffix = ".desktop";
        // Strips ".desktop" only when something remains: "web.desktop" becomes "web", while
        // ".desktop" alone stays as it is.
        if (id.size() > kSuffix.size()
            && id.compare(id.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0)
            id.resize(id.size() - kSuffix.size());
        // When no browser is found, the key exists but has no value.
        if (!id.empty())
            root.SetValue("Progid", Value { ValueType::String, id, 0 });
        return root;
    }
};

} // namespace

std::shared_ptr<RegistryBridge> MakeUserChoiceBridge()
{
    return std::make_shared<UserChoiceBridge>();
}

} // namespace platform::reg
