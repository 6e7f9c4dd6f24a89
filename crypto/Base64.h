// The Base64 variants the protocols need, all on the standard alphabet with "=" padding.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace crypto {

// One line with padding.
std::string Base64Encode(std::string_view bytes);
// The exact inverse of Base64Encode: whole groups of four, padding only at the end, no other characters;
// none for anything else (the cloud service's pieces).
std::optional<std::string> Base64Decode(std::string_view text);

// Lines of 64 characters, each ended by a line feed, the last one too; empty for no bytes; none when the
// encoder cannot be set up (the certificate files handed to the CA control).
std::optional<std::string> Base64EncodeLines(std::string_view bytes);
// Line breaks, blanks and tabs are skipped and missing padding is accepted; none for any other character
// outside the alphabet, padding before the end, a dangling last character, or text longer than maxText
// (the CA control's texts).
std::optional<std::string> Base64DecodeText(std::string_view text, std::size_t maxText = 16u << 20);
// OpenSSL's decoder of PEM bodies: blanks and line breaks are skipped; any other character outside the
// alphabet, data after the padding or an incomplete last group fails (certificate files).
std::optional<std::string> Base64DecodePem(std::string_view text);
// A zero byte ends the text; every character outside the alphabet ("=" too) is skipped and the rest is
// decoded as by Base64DecodeGroups, so unpadded text and text after "=" decode. Never fails: the bytes are
// never more than the text (the voucher list).
std::string Base64DecodeFiltered(std::string_view text);
// Groups of up to four alphabet characters, skipping every other character ("=" too): four give three
// bytes, three give two, two give one, one gives none. A zero byte at the start of a group ends the text.
// Never fails (the certificate service's replies).
std::string Base64DecodeGroups(std::string_view text);

} // namespace crypto
