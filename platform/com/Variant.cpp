// Variant access and type conversion.
#include "Variant.h"

#include <charconv>
#include <limits>
#include <string_view>

namespace com {
namespace {

// Implements the Variant accessors and ChangeType. A Variant keeps its value in a std::variant
// whose alternative index Type maps to a VarType. Accessors return a default value for a
// mismatched type, and Text returns the shared empty text. ChangeType copies when the types match.
// For integer and boolean targets it widens the source to 64 bits through AsNumber, which parses
// texts as numbers or as true/false, then range-checks before narrowing. Text targets are built
// from booleans, from empty, or as decimal digits.
const Bstr kEmptyText;

bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

// A decimal number from a text with optional blanks around it.
HRESULT ParseNumber(const Bstr& text, std::int64_t& value)
{
    // Only spaces and tabs are trimmed, from both ends. A text that is blank throughout leaves
    // begin equal to end and gives a type mismatch.
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    // More than 20 characters is a type mismatch, not an overflow. Twenty fits a sign plus the 19
    // digits of the int64 limits.
    if (begin == end || end - begin > 20)
        return DISP_E_TYPEMISMATCH;
    std::string narrow;
    for (std::size_t i = begin; i < end; ++i) {
        // Any non-ASCII code unit is a mismatch, so narrowing each unit to char keeps the text
        // unchanged.
        if (text[i] > 0x7F)
            return DISP_E_TYPEMISMATCH;
        narrow += static_cast<char>(text[i]);
    }
    const char* first = narrow.data();
    // from_chars accepts "-" but not "+", so one leading "+" is skipped: "+5" parses as 5, while
    // "++5" fails.
    if (*first == '+')
        ++first;
    auto [ptr, ec] = std::from_chars(first, narrow.data() + narrow.size(), value);
    if (ec == std::errc::result_out_of_range)
        return DISP_E_OVERFLOW;
    // Leftover characters fail the whole text, as in "12x" or "1 2", where parsing stops after the
    // 1.
    if (ec != std::errc() || ptr != narrow.data() + narrow.size())
        return DISP_E_TYPEMISMATCH;
    return S_OK;
}

bool EqualsAsciiNoCase(const Bstr& text, std::u16string_view word)
{
    if (text.size() != word.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t a = text[i] >= u'A' && text[i] <= u'Z' ? text[i] + 32 : text[i];
        char16_t b = word[i] >= u'A' && word[i] <= u'Z' ? word[i] + 32 : word[i];
        if (a != b)
            return false;
    }
    return true;
}

// The value as a 64-bit number, for conversions to the integer types.
HRESULT AsNumber(const Variant& in, std::int64_t& value)
{
    switch (in.Type()) {
    case VarType::EMPTY:
        value = 0;
        return S_OK;
    case VarType::I2:
        value = in.I2();
        return S_OK;
    case VarType::I4:
        value = in.I4();
        return S_OK;
    case VarType::BOOL:
        // TRUE counts as -1 and FALSE as 0.
        value = in.Bool() ? -1 : 0;
        return S_OK;
    case VarType::BSTR:
        // "true" or "false" in any letter case is recognised before number parsing, so "TRUE"
        // converts to I2 -1.
        if (EqualsAsciiNoCase(in.Text(), u"true")) {
            value = -1;
            return S_OK;
        }
        if (EqualsAsciiNoCase(in.Text(), u"false")) {
            value = 0;
            return S_OK;
        }
        return ParseNumber(in.Text(), value);
    }
    return DISP_E_TYPEMISMATCH;
}

Bstr DecimalText(std::int64_t value)
{
    // to_string yields ASCII digits and sign, so widening each char to one UTF-16 unit keeps the
    // text.
    std::string narrow = std::to_string(value);
    return Bstr(narrow.begin(), narrow.end());
}

} // namespace

Variant Variant::FromBool(bool value)
{
    Variant v;
    v.m_value = BoolValue { value };
    return v;
}

VarType Variant::Type() const
{
    // Indices follow the order of the std::variant alternatives: monostate 0, int16 1, int32 2,
    // Bstr 3, BoolValue 4.
    switch (m_value.index()) {
    case 1:
        return VarType::I2;
    case 2:
        return VarType::I4;
    case 3:
        return VarType::BSTR;
    case 4:
        return VarType::BOOL;
    default:
        return VarType::EMPTY;
    }
}

std::int16_t Variant::I2() const
{
    const auto* value = std::get_if<std::int16_t>(&m_value);
    return value ? *value : 0;
}

std::int32_t Variant::I4() const
{
    const auto* value = std::get_if<std::int32_t>(&m_value);
    return value ? *value : 0;
}

const Bstr& Variant::Text() const
{
    const auto* value = std::get_if<Bstr>(&m_value);
    // Any other type gives a reference to the file's static empty text rather than a temporary.
    return value ? *value : kEmptyText;
}

bool Variant::Bool() const
{
    const auto* value = std::get_if<BoolValue>(&m_value);
    return value && value->value;
}

HRESULT ChangeType(const Variant& in, VarType to, Variant& out)
{
    // Matching types copy without conversion, EMPTY to EMPTY included.
    if (in.Type() == to) {
        out = in;
        return S_OK;
    }
    switch (to) {
    case VarType::EMPTY:
        out = Variant();
        return S_OK;
    // Booleans give "True" or "False" and EMPTY gives an empty text. The remaining sources, I2 or
    // I4, give decimal digits: I4 -40 gives "-40".
    case VarType::BSTR:
        if (in.Type() == VarType::BOOL)
            out = Variant(Bstr(in.Bool() ? u"True" : u"False"));
        else if (in.Type() == VarType::EMPTY)
            out = Variant(Bstr());
        else
            out = Variant(DecimalText(in.Type() == VarType::I2 ? in.I2() : in.I4()));
        return S_OK;
    case VarType::BOOL: {
        std::int64_t value = 0;
        if (HRESULT hr = AsNumber(in, value); Failed(hr))
            return hr;
        // Any non-zero number is true, so "2" and -1 both give TRUE.
        out = Variant::FromBool(value != 0);
        return S_OK;
    }
    case VarType::I2:
    case VarType::I4: {
        std::int64_t value = 0;
        if (HRESULT hr = AsNumber(in, value); Failed(hr))
            return hr;
        // The range is checked on the 64-bit value before narrowing. For example, I4 1048576 to I2
        // exceeds 32767 and gives DISP_E_OVERFLOW.
        if (to == VarType::I2) {
            if (value < std::numeric_limits<std::int16_t>::min()
                || value > std::numeric_limits<std::int16_t>::max())
                return DISP_E_OVERFLOW;
            out = Variant(static_cast<std::int16_t>(value));
        } else {
            if (value < std::numeric_limits<std::int32_t>::min()
                || value > std::numeric_limits<std::int32_t>::max())
                return DISP_E_OVERFLOW;
            out = Variant(static_cast<std::int32_t>(value));
        }
        return S_OK;
    }
    }
    return DISP_E_TYPEMISMATCH;
}

} // namespace com
