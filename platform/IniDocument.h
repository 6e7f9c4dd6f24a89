// The lines of one INI file, with lookups and edits that keep comments and layout.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class IniDocument {
public:
    static IniDocument Parse(std::string_view content);
    std::string Serialize() const;

    std::optional<std::string> Get(std::string_view section, std::string_view key) const;
    void Set(std::string_view section, std::string_view key, std::string_view value);
    void Remove(std::string_view section, std::string_view key);
    void RemoveSection(std::string_view section);

    std::vector<std::string> SectionNames() const;
    std::vector<std::string> Keys(std::string_view section) const;

private:
    struct Line {
        std::string text;
        std::string section; // the section name on a header line
        std::string key; // the key name on a key line
        bool isHeader = false;
        bool isKey = false;
    };
    // Index of the first header of `section`, or -1.
    long FindSection(std::string_view section) const;
    // Index of the first key line of `key` inside the section starting at `header`, or -1.
    long FindKey(long header, std::string_view key) const;
    long SectionEnd(long header) const;

    std::vector<Line> m_lines;
    std::string m_eol = "\n";
};

} // namespace platform
