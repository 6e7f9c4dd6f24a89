// The texts of the file area's top band.
#pragma once

#include <string>
#include <string_view>

namespace clouddisk {

// "账　　号：" and the mobile.
std::string AccountText(std::string_view mobile);
// "空间使用量：used / granted", both decimal byte counts written by FormatSize.
std::string SpaceText(std::string_view alreUse, std::string_view canUse);

} // namespace clouddisk
