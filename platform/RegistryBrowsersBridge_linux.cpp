// Installed web browsers from the desktop entries with the WebBrowser category.
#include "RegistryHostBridges_linux.h"

#include "RegistryXdg_linux.h"
#include "Text.h"

namespace platform::reg {
namespace {

// Shorthand for a String value; number stays 0.
Value Text(std::string text)
{
    return Value { ValueType::String, std::move(text), 0 };
}

bool IsListedBrowser(const DesktopEntry& entry)
{
    // The match is exact text, and a missing key never matches. So an entry without Hidden or
    // NoDisplay counts as shown, and only Type=Application qualifies.
    auto is = [&](const char* key, const char* value) {
        auto it = entry.find(key);
        return it != entry.end() && it->second == value;
    };
    auto categories = entry.find("Categories");
    return is("Type", "Application") && !is("Hidden", "true") && !is("NoDisplay", "true")
        && categories != entry.end() && DesktopListContains(categories->second, "WebBrowser");
}

// A subkey name: no backslash or control character, at most 255 characters.
std::string KeyName(std::string name)
{
    // A backslash would split the key path, so it becomes '/'. Control characters become spaces.
    for (char& c : name) {
        if (c == '\\')
            c = '/';
        else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    }
    // Shortens the name by asking CutToByteWidth for one byte less on each pass, until its UTF-16
    // length fits kMaxKeyNameChars.
    while (Utf16Length(name) > kMaxKeyNameChars)
        name = std::string(CutToByteWidth(name, name.size() - 1));
    return name;
}

class BrowsersBridge final : public RegistryBridge {
public:
    RegistryNode Snapshot(const KeyPath& relative) const override
    {
        // root stands for the mount key and is rebuilt from the installed desktop files on every
        // call.
        RegistryNode root;
        std::vector<DesktopFile> installed = ApplicationDesktopFiles();
        // Only the key itself shows the default, and finding it may ask the desktop.
        std::string defaultId = relative.empty() ? DefaultBrowserId(installed) : std::string();
        for (const DesktopFile& file : installed) {
            auto name = file.entry.find("Name");
            auto exec = file.entry.find("Exec");
            auto tryExec = file.entry.find("TryExec");
            if (!IsListedBrowser(file.entry) || name == file.entry.end() || exec == file.entry.end())
                continue;
            // A TryExec that does not resolve marks the browser as not installed.
            if (tryExec != file.entry.end() && ResolveProgram(tryExec->second).empty())
                continue;
            std::vector<std::string> arguments = SplitExec(exec->second);
            std::string program = arguments.empty() ? std::string() : ResolveProgram(arguments.front());
            std::string keyName = KeyName(name->second);
            // The first entry with a given name wins, and later duplicates are dropped. Entries
            // whose program does not resolve, or whose name becomes empty, are skipped as well.
            if (program.empty() || keyName.empty() || root.Child(keyName) != nullptr)
                continue;
            RegistryNode& browser = root.AddChild(keyName);
            browser.SetValue("", Text(name->second));
            // command holds only the resolved program path, without the Exec arguments.
            browser.Ensure({ "shell", "open", "command" }).SetValue("", Text(program));
            // If the default browser's entry was skipped above, the key has no default value.
            if (!defaultId.empty() && file.id == defaultId)
                root.SetValue("", Text(keyName));
        }
        return root;
    }
};

} // namespace

std::shared_ptr<RegistryBridge> MakeBrowsersBridge()
{
    return std::make_shared<BrowsersBridge>();
}

} // namespace platform::reg
