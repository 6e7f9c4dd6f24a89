// Private-profile calls over IniDocument, with atomic replacement on every write that changes the file.
#include "Ini.h"

#include "FileIo.h"
#include "IniDocument.h"
#include "Text.h"

#include <mutex>

namespace platform {
namespace {

// Serialises read-modify-write cycles of this process so that no thread's edit is lost.
std::mutex g_writeMutex;

IniDocument Load(const std::string& file)
{
    return IniDocument::Parse(ReadWholeFile(file).value_or(std::string()));
}

// A key or value that would break the line structure of the file is never written.
bool Writable(std::string_view key, std::string_view value)
{
    auto breaksLine
        = [](std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; };
    std::string_view name = TrimSpaces(key);
    return !name.empty() && name.size() == key.size() && !breaksLine(key) && !breaksLine(value)
        && key.find('=') == std::string_view::npos && key.front() != '[' && key.front() != ';';
}

// A read-only file is left as it is, as the Windows writer fails on it.
template <typename Edit> bool Modify(const std::string& file, Edit edit)
{
    std::lock_guard lock(g_writeMutex);
    if (IsReadOnlyFile(file))
        return false;
    const std::optional<std::string> before = ReadWholeFile(file);
    IniDocument doc = IniDocument::Parse(before.value_or(std::string()));
    edit(doc);
    // An edit that changes nothing in an existing file leaves it alone: no rewrite, no flush to disk.
    const std::string after = doc.Serialize();
    return after == before || ReplaceFileAtomically(file, after);
}

} // namespace

std::string ReadIniString(const std::string& file, std::string_view section, std::string_view key,
    std::string_view def, std::size_t capacity)
{
    if (capacity == 0)
        return {};
    std::optional<std::string> value = Load(file).Get(section, key);
    // Windows drops trailing blanks of the default text.
    std::string_view text = value ? std::string_view(*value) : def.substr(0, def.find_last_not_of(" \t") + 1);
    return std::string(CutToByteWidth(text, capacity - 1));
}

std::optional<std::string> ReadIniValue(
    const std::string& file, std::string_view section, std::string_view key)
{
    return Load(file).Get(section, key);
}

int ReadIniInt(const std::string& file, std::string_view section, std::string_view key, int def)
{
    std::optional<std::string> value = ReadIniValue(file, section, key);
    return value ? static_cast<int>(ParseLeadingInteger(*value)) : def;
}

bool WriteIniString(const std::string& file, std::string_view section, std::string_view key,
    std::optional<std::string_view> value)
{
    if (!Writable(key, value.value_or(std::string_view())))
        return false;
    return Modify(file, [&](IniDocument& doc) {
        if (value)
            doc.Set(section, key, *value);
        else
            doc.Remove(section, key);
    });
}

bool WriteIniStrings(const std::string& file, std::string_view section,
    const std::vector<std::pair<std::string, std::string>>& keyValues)
{
    return Modify(file, [&](IniDocument& doc) {
        for (const auto& [key, value] : keyValues)
            if (Writable(key, value))
                doc.Set(section, key, value);
    });
}

bool DeleteIniSection(const std::string& file, std::string_view section)
{
    return Modify(file, [&](IniDocument& doc) { doc.RemoveSection(section); });
}

std::vector<std::string> ReadIniSectionNames(const std::string& file)
{
    return Load(file).SectionNames();
}

std::vector<std::string> ReadIniKeys(const std::string& file, std::string_view section)
{
    return Load(file).Keys(section);
}

} // namespace platform
