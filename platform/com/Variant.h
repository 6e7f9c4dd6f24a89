// VARIANT with the types our interfaces use: EMPTY, I2, I4, BSTR (UTF-16) and BOOL.
#pragma once

#include "HResult.h"

#include <cstdint>
#include <string>
#include <variant>

namespace com {

using Bstr = std::u16string;

enum class VarType : std::uint16_t { EMPTY = 0, I2 = 2, I4 = 3, BSTR = 8, BOOL = 11 };

class Variant {
public:
    Variant() = default;
    explicit Variant(std::int16_t value)
        : m_value(value)
    {
    }
    explicit Variant(std::int32_t value)
        : m_value(value)
    {
    }
    explicit Variant(Bstr value)
        : m_value(std::move(value))
    {
    }
    static Variant FromBool(bool value);

    VarType Type() const;
    // The value of the held type; a default value for any other type.
    std::int16_t I2() const;
    std::int32_t I4() const;
    const Bstr& Text() const;
    bool Bool() const;

    friend bool operator==(const Variant&, const Variant&) = default;

private:
    struct BoolValue {
        bool value = false;
        friend bool operator==(const BoolValue&, const BoolValue&) = default;
    };
    std::variant<std::monostate, std::int16_t, std::int32_t, Bstr, BoolValue> m_value;
};

// Converts as automation does: numbers from decimal texts (blanks around them allowed), TRUE as -1,
// texts of numbers and booleans ("True"/"False"). DISP_E_TYPEMISMATCH or DISP_E_OVERFLOW on failure.
HRESULT ChangeType(const Variant& in, VarType to, Variant& out);

} // namespace com
