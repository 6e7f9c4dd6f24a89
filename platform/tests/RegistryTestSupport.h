// Short reads of the registry for tests: subkey names, value names and texts by path.
#pragma once

#include "platform/Registry.h"

#include <string>
#include <vector>

namespace platform::reg::test {

inline std::vector<std::string> SubKeyNames(Hive hive, const std::string& path)
{
    Key key;
    std::vector<std::string> names;
    std::string name;
    if (Key::Open(hive, path, kRead, key) == kSuccess)
        for (std::uint32_t i = 0; key.EnumSubKey(i, name) == kSuccess; ++i)
            names.push_back(name);
    return names;
}

inline std::vector<std::string> ValueNames(Hive hive, const std::string& path)
{
    Key key;
    std::vector<std::string> names;
    std::string name;
    if (Key::Open(hive, path, kRead, key) == kSuccess)
        for (std::uint32_t i = 0; key.EnumValue(i, name) == kSuccess; ++i)
            names.push_back(name);
    return names;
}

// The text value, or "<none>" when the key or value cannot be read as text.
inline std::string ReadText(Hive hive, const std::string& path, const std::string& name)
{
    Key key;
    std::string text;
    if (Key::Open(hive, path, kRead, key) != kSuccess || key.QueryString(name, text) != kSuccess)
        return "<none>";
    return text;
}

} // namespace platform::reg::test
