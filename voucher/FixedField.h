// Reading and writing the fixed-width text fields of the voucher records.
#pragma once

#include "platform/Text.h"

#include <cstring>
#include <string_view>

namespace voucher {

// A field of N bytes holds at most N - 1 bytes of text and a terminating zero.
template <std::size_t N> std::string_view FieldText(const char (&field)[N])
{
    return { field, strnlen(field, N) };
}

// Copies text into the field, cut to its width at a character boundary.
template <std::size_t N> void SetField(char (&field)[N], std::string_view text)
{
    platform::CopyToField(field, N, text);
}

} // namespace voucher
