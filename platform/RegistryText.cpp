// Writing and reading the registry's text form.
#include "RegistryText.h"

#include "platform/Text.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace platform::reg {
namespace {

// Characters written as a backslash and a letter.
constexpr std::array<std::pair<char, char>, 5> kEscapes { {
    { '\\', '\\' },
    { '"', '"' },
    { '\n', 'n' },
    { '\r', 'r' },
    { '\t', 't' },
} };

// Table escapes are tried first, then other control bytes as uppercase \xHH; bytes from 0x80 are
// written as they are. A tab becomes \t, byte 0x01 becomes \x01.
void AppendQuoted(std::string& out, std::string_view text)
{
    out += '"';
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        auto escape
            = std::find_if(kEscapes.begin(), kEscapes.end(), [c](const auto& e) { return e.first == c; });
        if (escape != kEscapes.end()) {
            out += '\\';
            out += escape->second;
        } else if (byte < 0x20 || byte == 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            out += hex;
        } else {
            out += c;
        }
    }
    out += '"';
}

// Writes depth first: the key line, its values in creation order, then its subkeys in sorted
// order. Every key gets a line even without values, so empty keys survive a round trip.
void AppendKey(std::string& out, const RegistryNode& node, const std::string& path)
{
    out += '[';
    out += path;
    out += "]\n";
    for (const NamedValue& v : node.values) {
        if (v.name.empty())
            out += '@';
        else
            AppendQuoted(out, v.name);
        out += '=';
        if (v.value.type == ValueType::Dword) {
            char number[16];
            // Dwords are written as exactly eight hex digits, which is the only form ParseDword
            // accepts: 42 becomes dword:0000002a.
            std::snprintf(number, sizeof number, "dword:%08x", v.value.number);
            out += number;
        } else {
            AppendQuoted(out, v.value.text);
        }
        out += '\n';
    }
    for (const RegistryNode& child : node.children)
        AppendKey(out, child, path.empty() ? child.name : path + "\\" + child.name);
}

// Reads a quoted text at the front of `line`; false when it is not one.
bool TakeQuoted(std::string_view& line, std::string& out)
{
    if (line.empty() || line.front() != '"')
        return false;
    out.clear();
    std::size_t i = 1;
    // Stops at the first unescaped quote; an escaped quote is consumed with its backslash and does
    // not end the text.
    while (i < line.size() && line[i] != '"') {
        char c = line[i++];
        if (c != '\\') {
            out += c;
            continue;
        }
        if (i >= line.size())
            return false;
        char e = line[i++];
        auto escape
            = std::find_if(kEscapes.begin(), kEscapes.end(), [e](const auto& x) { return x.second == e; });
        if (escape != kEscapes.end()) {
            out += escape->first;
        } else if (e == 'x' && i + 2 <= line.size() && HexDigitValue(line[i]) >= 0
            && HexDigitValue(line[i + 1]) >= 0) {
            out += static_cast<char>(HexDigitValue(line[i]) * 16 + HexDigitValue(line[i + 1]));
            i += 2;
        } else {
            return false;
        }
    }
    // Running off the end means there is no closing quote.
    if (i >= line.size())
        return false;
    // Leaves `line` holding whatever follows the closing quote.
    line.remove_prefix(i + 1);
    return true;
}

bool ParseDword(std::string_view text, std::uint32_t& out)
{
    constexpr std::string_view kPrefix = "dword:";
    // Example "dword:0000002a": the digits fold to 2*16 + 10 = 42; one digit more or less is
    // rejected.
    if (text.size() != kPrefix.size() + 8 || text.substr(0, kPrefix.size()) != kPrefix)
        return false;
    out = 0;
    for (char c : text.substr(kPrefix.size())) {
        int digit = HexDigitValue(c);
        if (digit < 0)
            return false;
        out = out * 16 + static_cast<std::uint32_t>(digit);
    }
    return true;
}

bool ParseValueLine(std::string_view line, NamedValue& out)
{
    if (line.substr(0, 1) == "@") {
        out.name.clear();
        line.remove_prefix(1);
    } else if (!TakeQuoted(line, out.name) || out.name.empty() || !IsValidValueName(out.name)) {
        return false;
    }
    if (line.empty() || line.front() != '=')
        return false;
    line.remove_prefix(1);
    if (!line.empty() && line.front() == '"') {
        out.value = Value { ValueType::String, {}, 0 };
        // Nothing may follow the closing quote.
        return TakeQuoted(line, out.value.text) && line.empty();
    }
    // Any value not starting with a quote is read as a dword.
    out.value = Value { ValueType::Dword, {}, 0 };
    return ParseDword(line, out.value.number);
}

} // namespace

std::string WriteRegistryText(const RegistryNode& node, const std::string& prefix)
{
    std::string out(kRegistryTextHeader);
    out += '\n';
    AppendKey(out, node, prefix);
    return out;
}

RegistryNode ReadRegistryText(std::string_view text, std::vector<std::size_t>& badLines)
{
    RegistryNode root;
    KeyPath current;
    bool inKey = false;
    std::size_t number = 0;
    while (!text.empty()) {
        std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        // Counts every line, blank and comment lines too, so reported numbers match the text's own
        // lines.
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == ';' || (number == 1 && line == kRegistryTextHeader))
            continue;
        KeyPath path;
        if (line.front() == '[' && line.back() == ']'
            && ParseKeyPath(line.substr(1, line.size() - 2), path)) {
            // The key is created at once, so a key with no values still exists after reading.
            root.Ensure(path);
            current = std::move(path);
            inKey = true;
            continue;
        }
        NamedValue value;
        // Value lines seen before any key line are reported as bad. A repeated name replaces the
        // earlier value.
        if (inKey && ParseValueLine(line, value)) {
            root.Ensure(current).SetValue(value.name, value.value);
            continue;
        }
        badLines.push_back(number);
    }
    return root;
}

} // namespace platform::reg
