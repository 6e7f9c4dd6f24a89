// The default browser and the installed browsers, read from the registry.
#include "SysInfo.h"

#include "platform/Text.h"

using platform::reg::Hive;
using platform::reg::Key;

namespace {

constexpr std::string_view kStartMenuInternet = "SOFTWARE\\Clients\\StartMenuInternet";
constexpr std::string_view kUserChoice
    = "SOFTWARE\\Microsoft\\Windows\\Shell\\Associations\\UrlAssociations\\http\\UserChoice";
constexpr std::size_t kNameSize = 256;

} // namespace

int CSysInfo::ReadRegDefaultValue(
    Hive root, std::string_view subKey, std::string& out, std::size_t size) const
{
    Key key;
    std::string value;
    if (size == 0 || Key::Open(root, subKey, platform::reg::kRead, key) != platform::reg::kSuccess
        || key.QueryString("", value) != platform::reg::kSuccess)
        return -1;
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    out = std::string(platform::CutToByteWidth(value, size - 1));
    return 0;
}

int CSysInfo::GetDefaultBrowser(std::string& out, int generation) const
{
    std::string text;
    if (generation == 0) {
        if (ReadRegDefaultValue(Hive::LocalMachine, kStartMenuInternet, text, kNameSize) != 0)
            return -1;
    } else if (generation == 1) {
        Key key;
        if (Key::Open(Hive::CurrentUser, kUserChoice, platform::reg::kRead, key) != platform::reg::kSuccess
            || key.QueryString("Progid", text) != platform::reg::kSuccess)
            return -1;
        text = std::string(platform::CutToByteWidth(text, kNameSize - 1));
    } else {
        return -1;
    }
    NormaliseBrowserName(text);
    out = text;
    return 0;
}

int CSysInfo::GetInstalledBrowsers(BrowserList& list) const
{
    list = BrowserList {};
    Key clients;
    if (Key::Open(Hive::LocalMachine, kStartMenuInternet, platform::reg::kRead, clients)
        != platform::reg::kSuccess)
        return 0;
    std::string name;
    for (std::uint32_t index = 0;
         list.count < BrowserList::kCapacity && clients.EnumSubKey(index, name) == platform::reg::kSuccess;
         ++index) {
        BrowserEntry& entry = list.entries[list.count];
        entry = BrowserEntry {};
        entry.name = std::string(platform::CutToByteWidth(name, kNameSize - 1));
        const std::string commandKey
            = std::string(kStartMenuInternet) + "\\" + name + "\\shell\\open\\command";
        if (ReadRegDefaultValue(Hive::LocalMachine, commandKey, entry.commandPath, kNameSize) != 0)
            continue;
        // An entry counts only when both its version and its name are known.
        if (GetFileVersionQuad(entry.commandPath, entry.versions) == 1
            && NormaliseBrowserName(entry.name) == 1)
            ++list.count;
    }
    for (int i = list.count; i < BrowserList::kCapacity; ++i)
        list.entries[i] = BrowserEntry {};
    return 0;
}
