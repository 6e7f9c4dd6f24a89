// Encodings of the cloud service: Y-form and N-form, content parameters, file pieces.
#pragma once

#include "CloudKeys.h"

#include <json/value.h>

#include <optional>
#include <string>
#include <string_view>

namespace clouddisk {

// Upper-case hexadecimal of the DES cipher of the GBK bytes of `text`.
std::string YForm(const CloudKeys& keys, std::string_view text);
std::string NForm(const CloudKeys& keys, std::string_view text);

// The compact JSON text of `content` (members in key order, no spaces, a final line feed).
std::string CompactJson(const Json::Value& content);
// The Y-form of the compact JSON text of `content`.
std::string ContentParam(const CloudKeys& keys, const Json::Value& content);

struct EncodedPiece {
    std::string body; // Base64 of the enciphered bytes
    long long cipherLength; // enciphered bytes: the plain length rounded up to the next multiple of 8
};

// An upload piece: DES with key N, then Base64.
EncodedPiece EncodePiece(const CloudKeys& keys, std::string_view plain);
// A download piece: Base64, then DES with key N; std::nullopt when either step fails.
std::optional<std::string> DecodePiece(const CloudKeys& keys, std::string_view body);

} // namespace clouddisk
