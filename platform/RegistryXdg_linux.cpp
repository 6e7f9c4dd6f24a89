// XDG base folders, application desktop files, the default web browser and program lookup on $PATH.
#include "RegistryXdg_linux.h"

#include "Environment.h"
#include "FileIo.h"
#include "Paths.h"
#include "Process.h"
#include "RegistryMimeApps.h"
#include "Text.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::reg {
namespace {

std::vector<std::string> SplitColons(const char* variable, const char* fallback)
{
    const std::optional<std::string> value = EnvironmentValue(variable);
    // An unset or empty variable falls back; empty parts are dropped: "a::b:" gives "a" and "b".
    std::string_view text = value && !value->empty() ? std::string_view(*value) : fallback;
    std::vector<std::string> parts;
    while (!text.empty()) {
        std::size_t colon = text.find(':');
        if (std::string_view part = text.substr(0, colon); !part.empty())
            parts.emplace_back(part);
        text = colon == std::string_view::npos ? std::string_view() : text.substr(colon + 1);
    }
    return parts;
}

std::vector<std::string> SystemDirs(const char* variable, const char* fallback)
{
    std::vector<std::string> dirs;
    // System folders are looked up under the system root.
    for (const std::string& dir : SplitColons(variable, fallback))
        dirs.push_back(UnderSysRoot(dir));
    return dirs;
}

std::vector<std::string> DataDirs()
{
    // The user's own folder comes first, so its files take precedence over the system's.
    std::vector<std::string> dirs { AppDataDir() };
    for (std::string& dir : SystemDirs("XDG_DATA_DIRS", "/usr/local/share:/usr/share"))
        dirs.push_back(std::move(dir));
    return dirs;
}

std::vector<std::string> ConfigDirs()
{
    std::vector<std::string> dirs { UserConfigDir() };
    for (std::string& dir : SystemDirs("XDG_CONFIG_DIRS", "/etc/xdg"))
        dirs.push_back(std::move(dir));
    return dirs;
}

void CollectDesktopFiles(
    const std::string& folder, std::set<std::string>& seen, std::vector<DesktopFile>& out)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".desktop" && it->is_regular_file(ec))
            files.push_back(it->path());
    // Sorting gives a fixed order, so which file claims a duplicate id does not depend on
    // directory order.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::string id = file.lexically_relative(folder).string();
        // The desktop id is the path below the folder with '/' turned into '-': "kde/app.desktop"
        // gives "kde-app.desktop".
        std::replace(id.begin(), id.end(), '/', '-');
        // `seen` is shared by all folders, so the first folder holding an id wins; an unreadable
        // file still claims its id.
        if (!seen.insert(id).second)
            continue;
        std::optional<std::string> content = ReadWholeFile(file.string());
        if (content)
            out.push_back({ id, file.string(), ReadDesktopEntry(*content) });
    }
}

bool IsInstalled(const std::vector<DesktopFile>& installed, std::string_view id)
{
    return std::any_of(installed.begin(), installed.end(), [&](const DesktopFile& f) { return f.id == id; });
}

std::string FirstInstalledHandler(const std::string& mimeappsFile, const std::vector<DesktopFile>& installed)
{
    const std::optional<std::string> content = ReadWholeFile(mimeappsFile);
    if (!content)
        return {};
    // The first listed handler that is installed wins; handlers that are not installed are
    // skipped.
    for (std::string& id : DefaultHttpHandlers(*content))
        if (IsInstalled(installed, id))
            return std::move(id);
    return {};
}

std::string AskXdgSettings()
{
    const std::optional<ToolResult> answer = RunTool("xdg-settings", { "get", "default-web-browser" }, 512);
    if (!answer)
        return {};
    const std::string_view text = answer->output;
    // Only the tool's first line is used, trimmed of spaces.
    return std::string(TrimSpaces(text.substr(0, text.find('\n'))));
}

bool IsExecutableFile(const std::string& path)
{
    struct stat st { };
    // Requires a regular file that the current user may execute; a folder with the execute bit
    // fails.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

} // namespace

std::vector<DesktopFile> ApplicationDesktopFiles()
{
    std::vector<DesktopFile> files;
    std::set<std::string> seen;
    for (const std::string& dir : DataDirs())
        CollectDesktopFiles(JoinPath(dir, "applications"), seen, files);
    return files;
}

std::string DefaultBrowserId(const std::vector<DesktopFile>& installed)
{
    std::vector<std::string> lists;
    // With no desktop names, only the plain mimeapps.list files are searched.
    std::vector<std::string> desktops = SplitColons("XDG_CURRENT_DESKTOP", "");
    for (const std::string& dir : ConfigDirs()) {
        // In each config folder, the desktop-specific lists are checked before the generic one.
        for (const std::string& desktop : desktops)
            lists.push_back(JoinPath(dir, ToLowerAscii(desktop) + "-mimeapps.list"));
        lists.push_back(JoinPath(dir, "mimeapps.list"));
    }
    for (const std::string& dir : DataDirs())
        lists.push_back(JoinPath(dir, "applications/mimeapps.list"));
    for (const std::string& list : lists)
        if (std::string id = FirstInstalledHandler(list, installed); !id.empty())
            return id;
    // The desktop's own setting; a system root stands for another machine, whose desktop we cannot ask.
    if (SysRoot().empty())
        if (std::string id = AskXdgSettings(); IsInstalled(installed, id))
            return id;
    return {};
}

std::string ResolveProgram(const std::string& program)
{
    if (program.find('/') != std::string::npos)
        return program.front() == '/' && IsExecutableFile(program) ? program : std::string();
    // $PATH folders are searched in order, and the first executable match wins.
    for (const std::string& dir : SplitColons("PATH", "/usr/local/bin:/usr/bin:/bin"))
        if (std::string path = JoinPath(dir, program); IsExecutableFile(path))
            return path;
    return {};
}

} // namespace platform::reg
