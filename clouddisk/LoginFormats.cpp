// Field checks with the ECMAScript grammar, full matches.
#include "LoginFormats.h"

#include "platform/Text.h"

#include <regex>

namespace clouddisk {

// Built once, on the first call. regex_match over the view's iterators needs the whole text to
// match, so a mobile number has exactly 11 characters: "1", one class character and nine digits.
bool IsMobileNumber(std::string_view text)
{
    static const std::regex mobile(R"(1[3,4,5,7,8]\d{9})");
    return std::regex_match(text.begin(), text.end(), mobile);
}

bool IsEmailAddress(std::string_view text)
{
    static const std::regex email(R"(\w+@\w+\.\w+(.\w+){0,1})");
    return std::regex_match(text.begin(), text.end(), email);
}

std::string MaskSavedMobile(std::string_view mobile)
{
    // substr clamps to the size, so a text of three characters or fewer comes back unchanged;
    // "13812345678" becomes "138" followed by eight stars.
    std::string masked(mobile.substr(0, 3));
    if (mobile.size() > 3)
        masked.append(mobile.size() - 3, '*');
    return masked;
}

std::size_t FieldLength(std::string_view text)
{
    // A Chinese character counts as one here, while it takes three bytes in UTF-8.
    return platform::Utf8ToUtf16(text).size();
}

} // namespace clouddisk
