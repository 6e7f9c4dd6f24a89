// GUIDs and their registry form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace com {

// Field layout of the Windows GUID; the defaulted == compares the four fields member by member.
struct Guid {
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::array<std::uint8_t, 8> data4 {};

    friend bool operator==(const Guid&, const Guid&) = default;
};
using IID = Guid;
using CLSID = Guid;

namespace detail {
// Reads `digits` hex characters starting at `at`, most significant first: "1A" gives 1*16+10 = 26.
// The caller keeps at+digits inside the text; a non-hex character returns false with value partly
// built.
constexpr bool ReadHex(std::string_view text, std::size_t at, std::size_t digits, std::uint32_t& value)
{
    value = 0;
    for (std::size_t i = at; i < at + digits; ++i) {
        char c = text[i];
        std::uint32_t digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<std::uint32_t>(c - '0');
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<std::uint32_t>(c - 'A' + 10);
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<std::uint32_t>(c - 'a' + 10);
        else
            return false;
        value = value * 16 + digit;
    }
    return true;
}
} // namespace detail

// Accepts the registry form, braces required, hexadecimal digits in either case.
constexpr std::optional<Guid> ParseGuid(std::string_view text)
{
    // Fixed positions: braces at 0 and 37, dashes at 9, 14, 19 and 24. The length check keeps
    // every ReadHex below inside the text.
    if (text.size() != 38 || text[0] != '{' || text[9] != '-' || text[14] != '-' || text[19] != '-'
        || text[24] != '-' || text[37] != '}')
        return std::nullopt;
    Guid guid;
    std::uint32_t value = 0;
    if (!detail::ReadHex(text, 1, 8, guid.data1))
        return std::nullopt;
    if (!detail::ReadHex(text, 10, 4, value))
        return std::nullopt;
    // Four hex digits are at most 0xFFFF, so the narrowing loses nothing.
    guid.data2 = static_cast<std::uint16_t>(value);
    if (!detail::ReadHex(text, 15, 4, value))
        return std::nullopt;
    guid.data3 = static_cast<std::uint16_t>(value);
    for (std::size_t i = 0; i < 8; ++i) {
        // data4's first two bytes sit between the third and fourth dashes, at 20 and 22; the other
        // six follow the last dash, at 25, 27, ..., 35. For example, i=3 gives 25+2 = 27.
        std::size_t at = i < 2 ? 20 + 2 * i : 25 + 2 * (i - 2);
        if (!detail::ReadHex(text, at, 2, value))
            return std::nullopt;
        guid.data4[i] = static_cast<std::uint8_t>(value);
    }
    return guid;
}

// Upper-case registry form with braces.
std::string GuidToString(const Guid& guid);

// A GUID constant from its registry form; a malformed text does not compile.
consteval Guid MakeGuid(std::string_view text)
{
    std::optional<Guid> guid = ParseGuid(text);
    // A throw reached in a consteval call makes the call ill-formed, so a bad GUID constant stops
    // compilation.
    if (!guid)
        throw "not a GUID in registry form";
    return *guid;
}

// All-zero GUID, passed as the iid argument of GetIDsOfNames and Invoke.
inline constexpr IID IID_NULL {};
inline constexpr IID IID_IUnknown = MakeGuid("{00000000-0000-0000-C000-000000000046}");
inline constexpr IID IID_IClassFactory = MakeGuid("{00000001-0000-0000-C000-000000000046}");
inline constexpr IID IID_IDispatch = MakeGuid("{00020400-0000-0000-C000-000000000046}");

} // namespace com
