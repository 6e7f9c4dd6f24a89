// Key path parsing and name rules.
#include "RegistryPath.h"

#include "Text.h"

#include <algorithm>

namespace platform::reg {
namespace {

bool HasControlCharacter(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        auto byte = static_cast<unsigned char>(c);
        // Only bytes below 0x20 and 0x7F count; bytes from 0x80 pass, so UTF-8 names are allowed.
        return byte < 0x20 || byte == 0x7F;
    });
}

char Lower(char c)
{
    // ASCII-only lowering ('A' + 32 is 'a'); other bytes compare as they are.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

} // namespace

std::size_t Utf16Length(std::string_view utf8)
{
    std::size_t units = 0;
    for (char c : utf8) {
        auto byte = static_cast<unsigned char>(c);
        // Continuation bytes (10xxxxxx) add nothing; a lead byte from 0xF0 starts a four-byte
        // sequence that needs a surrogate pair: "é" (C3 A9) counts 1, U+1F600 (F0 9F 98 80) counts
        // 2.
        if ((byte & 0xC0) != 0x80)
            units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

bool ParseKeyPath(std::string_view text, KeyPath& out)
{
    // On a false result `out` still holds the names read before the bad one.
    out.clear();
    while (!text.empty()) {
        std::size_t slash = text.find('\\');
        std::string_view name = text.substr(0, slash);
        // Example "\A\\B\": the empty names are skipped, leaving "A" and "B"; a trailing backslash
        // leaves empty text and ends the loop.
        text = slash == std::string_view::npos ? std::string_view() : text.substr(slash + 1);
        if (name.empty())
            continue;
        if (Utf16Length(name) > kMaxKeyNameChars || HasControlCharacter(name))
            return false;
        out.emplace_back(name);
    }
    return true;
}

bool IsValidValueName(std::string_view name)
{
    return Utf16Length(name) <= kMaxValueNameChars;
}

std::string JoinKeyPath(const KeyPath& path)
{
    std::string out;
    for (const std::string& name : path) {
        if (!out.empty())
            out += '\\';
        out += name;
    }
    return out;
}

bool IsPrefixOf(const KeyPath& prefix, const KeyPath& path)
{
    // An empty prefix matches every path, and names compare without letter case.
    return prefix.size() <= path.size()
        && std::equal(prefix.begin(), prefix.end(), path.begin(),
            [](const std::string& a, const std::string& b) { return EqualsNoCase(a, b); });
}

KeyPath Concat(const KeyPath& a, const KeyPath& b)
{
    KeyPath out = a;
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

bool LessNoCase(std::string_view a, std::string_view b)
{
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return Lower(x) < Lower(y); });
}

} // namespace platform::reg
