// The password dialog's four checks.
#include "CertPinCheck.h"

#include <algorithm>

namespace certs {
namespace {

// Characters, not bytes, of a UTF-8 text.
std::size_t CharacterCount(const std::string& text)
{
    // Counts each byte that is not a UTF-8 continuation byte (10xxxxxx). So "１２" in full-width
    // digits, six bytes, counts as 2.
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

} // namespace

std::optional<std::string> CheckPinEntries(
    const std::string& current, const std::string& newPin, const std::string& confirmation)
{
    if (current.empty() || newPin.empty() || confirmation.empty())
        return "密码不可为空";
    if (newPin != confirmation)
        return "新密码和确认密码不一致";
    // Length comes before content: "1234567" gets the length text. Eight full-width digits pass
    // this check but fail the digit check.
    if (CharacterCount(newPin) != 8)
        return "新密码必须为8位";
    if (newPin.find_first_not_of("0123456789") != std::string::npos)
        return "新密码必须为8位数字";
    return std::nullopt;
}

TipContent PinTip(const std::string& message)
{
    return { "修改密码", message, 1, "确  认", {} };
}

} // namespace certs
