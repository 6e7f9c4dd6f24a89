// Programs run at logon as XDG autostart entries: value name = entry, value = its command line.
#include "RegistryHostBridges_linux.h"

#include "FileIo.h"
#include "IniDocument.h"
#include "Paths.h"
#include "RegistryXdg_linux.h"
#include "Text.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

namespace platform::reg {
namespace {

constexpr const char* kGroup = "Desktop Entry";
// The value's name when the file name cannot hold it as it is.
constexpr const char* kValueNameKey = "X-Velmora-ValueName";
// A long name is cut and given a hash suffix so the file name stays within this many bytes.
constexpr std::size_t kMaxFileNameBytes = 200;

std::string AutostartDir()
{
    return JoinPath(UserConfigDir(), "autostart");
}

// A file name for a value name: '/', '%', control characters and a leading '.' as %XX, "" as "%";
// a long name is cut and made unique with a hash of the whole name.
std::string FileNameFor(std::string_view name)
{
    // No non-empty name can produce "%", because a '%' in a name is always written as "%25".
    if (name.empty())
        return "%";
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        auto byte = static_cast<unsigned char>(name[i]);
        // Example: "a/b" becomes "a%2Fb", and ".x" becomes "%2Ex" so the file name never starts
        // with a dot.
        if (byte == '/' || byte == '%' || byte < 0x20 || byte == 0x7F || (i == 0 && byte == '.')) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", byte);
            out += hex;
        } else {
            out += name[i];
        }
    }
    // A 64-bit hash of the whole name; the text is cut with CutToByteWidth to 180 bytes and given
    // '-' plus 16 hex digits, so the two parts together take 197 bytes.
    if (out.size() > kMaxFileNameBytes) {
        std::uint64_t hash = 1469598103934665603ULL;
        for (char c : name)
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, "-%016llx", static_cast<unsigned long long>(hash));
        out = std::string(CutToByteWidth(out, kMaxFileNameBytes - 20)) + suffix;
    }
    return out;
}

std::string NameFromFileName(std::string_view base)
{
    // Reverses FileNameFor; a long name that was cut cannot be recovered here, which is why
    // ReadEntries prefers the kValueNameKey entry.
    if (base == "%")
        return {};
    auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    std::string out;
    for (std::size_t i = 0; i < base.size(); ++i) {
        if (base[i] == '%' && i + 2 < base.size() && hex(base[i + 1]) && hex(base[i + 2])) {
            out += static_cast<char>(std::stoi(std::string(base.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += base[i];
        }
    }
    return out;
}

// A whole-file program path goes in quotes, as desktop entries want; any other command line as it is.
std::string ExecFor(const std::string& command)
{
    // A command is quoted as one argument only when it holds a special character, starts with '/',
    // has no '"' and names an existing file: an existing "/opt/My App/run" is quoted, while
    // "/usr/bin/app --x" is not a file and is kept as a command line.
    bool needsQuotes = command.find_first_of(" \t\"'\\><~|&;$*?#()`") != std::string::npos;
    if (needsQuotes && command.front() == '/' && command.find('"') == std::string::npos
        && FileExists(command))
        return EscapeDesktopValue(QuoteExecArgument(command));
    return EscapeDesktopValue(command);
}

std::string CommandFromExec(const std::string& exec)
{
    std::vector<std::string> arguments = SplitExec(exec);
    // Undoes ExecFor: an Exec that is a single quoted argument gives back the bare path; anything
    // else is returned as the raw Exec text.
    bool oneQuoted = arguments.size() == 1 && exec.size() >= 2 && exec.front() == '"' && exec.back() == '"';
    return oneQuoted ? arguments.front() : exec;
}

struct AutostartEntry {
    std::string path;
    std::string valueName;
    DesktopEntry entry;
    bool enabled = false;
};

std::vector<AutostartEntry> ReadEntries()
{
    namespace fs = std::filesystem;
    std::vector<AutostartEntry> entries;
    std::error_code ec;
    // An iteration error ends the loop quietly, so a missing autostart folder gives no entries.
    for (fs::directory_iterator it(AutostartDir(), ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() != ".desktop" || !it->is_regular_file(ec))
            continue;
        std::optional<std::string> content = ReadWholeFile(it->path().string());
        if (!content)
            continue;
        AutostartEntry e { it->path().string(), {}, ReadDesktopEntry(*content), false };
        auto named = e.entry.find(kValueNameKey);
        // The stored name wins; otherwise the name is decoded from the file name without its
        // extension.
        e.valueName = named != e.entry.end() ? named->second : NameFromFileName(it->path().stem().string());
        auto is = [&](const char* key, const char* value) {
            auto found = e.entry.find(key);
            return found != e.entry.end() && found->second == value;
        };
        // An entry is shown only when it has Exec and is neither Hidden=true nor
        // X-GNOME-Autostart-enabled=false.
        e.enabled
            = e.entry.count("Exec") && !is("Hidden", "true") && !is("X-GNOME-Autostart-enabled", "false");
        entries.push_back(std::move(e));
    }
    // Sorting by path gives a fixed order, so FindEntry always picks the same file when two
    // entries share a name.
    std::sort(entries.begin(), entries.end(),
        [](const AutostartEntry& a, const AutostartEntry& b) { return a.path < b.path; });
    return entries;
}

const AutostartEntry* FindEntry(const std::vector<AutostartEntry>& entries, std::string_view name)
{
    auto it = std::find_if(entries.begin(), entries.end(),
        [&](const AutostartEntry& e) { return EqualsNoCase(e.valueName, name); });
    return it == entries.end() ? nullptr : &*it;
}

class RunBridge final : public RegistryBridge {
public:
    RegistryNode Snapshot(const KeyPath&) const override
    {
        RegistryNode root;
        // Disabled entries are left out; when two entries share a name, the later path's command
        // replaces the earlier one's.
        for (const AutostartEntry& e : ReadEntries())
            if (e.enabled)
                root.SetValue(
                    e.valueName, Value { ValueType::String, CommandFromExec(e.entry.at("Exec")), 0 });
        return root;
    }

    long SetValue(const KeyPath& relative, std::string_view name, const Value& value) override
    {
        // Autostart entries form one flat key, so subkeys cannot be written.
        if (!relative.empty())
            return kAccessDenied;
        if (value.type != ValueType::String)
            return kUnsupportedType;
        std::vector<AutostartEntry> entries = ReadEntries();
        std::string path;
        IniDocument doc;
        // An existing file is rewritten in place with its other keys kept; dropping the two
        // disabling keys turns a disabled entry back on.
        if (const AutostartEntry* existing = FindEntry(entries, name)) {
            path = existing->path;
            doc = IniDocument::Parse(ReadWholeFile(path).value_or(""));
            doc.Remove(kGroup, "Hidden");
            doc.Remove(kGroup, "X-GNOME-Autostart-enabled");
        } else {
            path = FreePath(FileNameFor(name));
            doc.Set(kGroup, "Type", "Application");
            doc.Set(kGroup, "Name", EscapeDesktopValue(name));
            doc.Set(kGroup, kValueNameKey, EscapeDesktopValue(name));
        }
        doc.Set(kGroup, "Exec", ExecFor(value.text));
        // The folder may not exist yet, so it is created before the file is written.
        if (!MakeDirs(AutostartDir()) || !ReplaceFileAtomically(path, doc.Serialize()))
            return kAccessDenied;
        return kSuccess;
    }

    long DeleteValue(const KeyPath& relative, std::string_view name) override
    {
        if (!relative.empty())
            return kAccessDenied;
        std::vector<AutostartEntry> entries = ReadEntries();
        const AutostartEntry* existing = FindEntry(entries, name);
        // A disabled entry counts as absent, matching Snapshot, which hides it.
        if (existing == nullptr || !existing->enabled)
            return kFileNotFound;
        std::error_code ec;
        return std::filesystem::remove(existing->path, ec) ? kSuccess : kAccessDenied;
    }

private:
    static std::string FreePath(const std::string& base)
    {
        std::string path = JoinPath(AutostartDir(), base + ".desktop");
        // Example: with "app.desktop" taken, the next tries are "app-2.desktop", then
        // "app-3.desktop".
        for (int n = 2; FileExists(path); ++n)
            path = JoinPath(AutostartDir(), base + "-" + std::to_string(n) + ".desktop");
        return path;
    }
};

} // namespace

std::shared_ptr<RegistryBridge> MakeRunBridge()
{
    return std::make_shared<RunBridge>();
}

} // namespace platform::reg
