// INI parsing and editing; names compare without letter case, as on Windows.
#include "IniDocument.h"

#include "Text.h"

namespace platform {
namespace {

// Strips one pair of matching outer quotes, either double or single. `"a'` is kept as it is, and
// so is a lone quote, because at least two characters are needed.
std::string Unquote(std::string_view value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return std::string(value.substr(1, value.size() - 2));
    return std::string(value);
}

} // namespace

// Keeps each line's text verbatim, without its line break, so Serialize gives back comments and
// layout. One CRLF anywhere in the content makes the whole document write CRLF.
IniDocument IniDocument::Parse(std::string_view content)
{
    IniDocument doc;
    if (content.find("\r\n") != std::string_view::npos)
        doc.m_eol = "\r\n";
    std::size_t pos = 0;
    while (pos < content.size()) {
        std::size_t nl = content.find('\n', pos);
        std::string_view raw
            = content.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        // A final '\n' ends the loop without adding an empty last line. For example, "a\n" parses
        // to one line, and Serialize returns "a\n" again.
        pos = nl == std::string_view::npos ? content.size() : nl + 1;
        if (!raw.empty() && raw.back() == '\r')
            raw.remove_suffix(1);
        // Carriage returns at the very end close the last line: left in its text, a write would make a CRLF.
        while (nl == std::string_view::npos && !raw.empty() && raw.back() == '\r')
            raw.remove_suffix(1);
        Line line { std::string(raw), {}, {}, false, false };
        std::string_view trimmed = TrimSpaces(raw);
        // The section name is the trimmed text between '[' and the first ']'. A missing ']' takes
        // the rest of the line, so "[ Main" names the section "Main".
        if (!trimmed.empty() && trimmed.front() == '[') {
            std::size_t close = trimmed.find(']');
            line.isHeader = true;
            line.section = std::string(TrimSpaces(
                trimmed.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1)));
        } else if (!trimmed.empty() && trimmed.front() != ';') {
            std::size_t eq = trimmed.find('=');
            if (eq != std::string_view::npos) {
                line.isKey = true;
                // The key is the trimmed text before the first '='. For example, "  Name = v"
                // gives the key "Name".
                line.key = std::string(TrimSpaces(trimmed.substr(0, eq)));
            }
        }
        doc.m_lines.push_back(std::move(line));
    }
    return doc;
}

// Every line, the last included, is followed by m_eol. A document with lines therefore always ends
// with a line break, and an empty document gives "".
std::string IniDocument::Serialize() const
{
    std::string out;
    for (const Line& line : m_lines)
        out += line.text + m_eol;
    return out;
}

long IniDocument::FindSection(std::string_view section) const
{
    for (std::size_t i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].isHeader && EqualsNoCase(m_lines[i].section, section))
            return static_cast<long>(i);
    return -1;
}

// Returns the index of the next header, or the line count. Lines above the first header belong to
// no section.
long IniDocument::SectionEnd(long header) const
{
    long i = header + 1;
    while (i < static_cast<long>(m_lines.size()) && !m_lines[i].isHeader)
        ++i;
    return i;
}

long IniDocument::FindKey(long header, std::string_view key) const
{
    for (long i = header + 1, end = SectionEnd(header); i < end; ++i)
        if (m_lines[i].isKey && EqualsNoCase(m_lines[i].key, key))
            return i;
    return -1;
}

std::optional<std::string> IniDocument::Get(std::string_view section, std::string_view key) const
{
    long header = FindSection(section);
    if (header < 0)
        return std::nullopt;
    long at = FindKey(header, key);
    if (at < 0)
        return std::nullopt;
    std::string_view text = m_lines[at].text;
    // The value is the trimmed text after the first '=', then unquoted. For example, `k = "a b" `
    // gives `a b`.
    return Unquote(TrimSpaces(text.substr(text.find('=') + 1)));
}

// A missing section is appended at the end of the file, together with its key. An existing key
// line, the first match only, is rewritten as key=value, which drops its old spacing and quotes.
void IniDocument::Set(std::string_view section, std::string_view key, std::string_view value)
{
    std::string text = std::string(key) + "=" + std::string(value);
    long header = FindSection(section);
    if (header < 0) {
        m_lines.push_back({ "[" + std::string(section) + "]", std::string(section), {}, true, false });
        m_lines.push_back({ text, {}, std::string(key), false, true });
        return;
    }
    if (long at = FindKey(header, key); at >= 0) {
        m_lines[at].text = text;
        return;
    }
    // After the section's last non-blank line, so blank separators stay between sections.
    long insertAt = SectionEnd(header);
    // For a section [a] holding "k=1", then a blank line, then [b], the loop steps back over the
    // blank line, so the new key lands right after "k=1".
    while (insertAt - 1 > header && TrimSpaces(m_lines[insertAt - 1].text).empty())
        --insertAt;
    m_lines.insert(m_lines.begin() + insertAt, { text, {}, std::string(key), false, true });
}

void IniDocument::Remove(std::string_view section, std::string_view key)
{
    long header = FindSection(section);
    if (header < 0)
        return;
    // Only the first matching line is erased. A duplicate of the key further down stays, and Get
    // then finds it.
    if (long at = FindKey(header, key); at >= 0)
        m_lines.erase(m_lines.begin() + at);
}

void IniDocument::RemoveSection(std::string_view section)
{
    // Repeats until no header matches, so every section with this name goes, each together with
    // its lines up to the next header.
    for (long header = FindSection(section); header >= 0; header = FindSection(section))
        m_lines.erase(m_lines.begin() + header, m_lines.begin() + SectionEnd(header));
}

std::vector<std::string> IniDocument::SectionNames() const
{
    std::vector<std::string> names;
    for (const Line& line : m_lines)
        if (line.isHeader)
            names.push_back(line.section);
    return names;
}

std::vector<std::string> IniDocument::Keys(std::string_view section) const
{
    std::vector<std::string> keys;
    long header = FindSection(section);
    if (header < 0)
        return keys;
    for (long i = header + 1, end = SectionEnd(header); i < end; ++i)
        if (m_lines[i].isKey)
            keys.push_back(m_lines[i].key);
    return keys;
}

} // namespace platform
