// Base64 of the control's texts: single-line encoding, decoding that skips line breaks and blanks.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cacontrol {

std::string EncodeBase64(std::string_view bytes);
// Fails on any character outside the alphabet, misplaced padding, a dangling last character, or input
// longer than maxText characters.
std::optional<std::string> DecodeBase64(std::string_view text, std::size_t maxText = 16u << 20);

} // namespace cacontrol
