// The checks and masks of the login pages' fields.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace clouddisk {

// The whole text matches "1[3,4,5,7,8]\d{9}" (the comma belongs to the class).
bool IsMobileNumber(std::string_view text);
// The whole text matches "\w+@\w+\.\w+(.\w+){0,1}".
bool IsEmailAddress(std::string_view text);
// Every character from the fourth on replaced by "*".
std::string MaskSavedMobile(std::string_view mobile);
// Characters as the edit field counts them (UTF-16 units).
std::size_t FieldLength(std::string_view text);

} // namespace clouddisk
