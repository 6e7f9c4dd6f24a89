// Size and time texts, the URL and hexadecimal texts of crypto/; whole-file reads; the program folder.
#include "SysInfo.h"

#include "crypto/Hex.h"
#include "crypto/UrlEncoding.h"
#include "platform/Clock.h"
#include "platform/FileIo.h"
#include "platform/Paths.h"
#include "platform/Text.h"

#include <cstdio>
#include <utility>

std::string CSysInfo::FormatSize(std::int64_t bytes)
{
    if (bytes <= 0)
        return "0B";
    if (bytes < 1024)
        return std::to_string(bytes) + "B";
    const auto [divisor, unit] = bytes < 1048576 ? std::pair { 1024.0, "KB" }
        : bytes < 1073741824                     ? std::pair { 1048576.0, "MB" }
                                                 : std::pair { 1073741824.0, "GB" };
    const double value = static_cast<double>(bytes) / divisor;
    char text[64];
    std::snprintf(text, sizeof text, "%.1lf", value);
    const bool whole = std::string_view(text).back() == '0';
    std::snprintf(text, sizeof text, whole ? "%.0lf%s" : "%.1lf%s", value, unit);
    return text;
}

std::string CSysInfo::UrlEncode(std::string_view text, bool upperCase)
{
    return crypto::UrlEncode(text, upperCase);
}

std::string CSysInfo::UrlDecode(std::string_view text)
{
    return crypto::UrlDecode(text);
}

std::string CSysInfo::HexEncode(const void* bytes, std::size_t length)
{
    return crypto::HexEncode(std::string_view(static_cast<const char*>(bytes), length));
}

std::string CSysInfo::FormatEpochTime(std::string_view seconds)
{
    std::optional<platform::LocalTime> time = platform::ToLocal(platform::ParseLeadingInteger(seconds));
    if (!time)
        return {};
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", time->year, time->month, time->day,
        time->hour, time->minute, time->second);
    return text;
}

std::optional<std::string> CSysInfo::ReadWholeFile(const std::string& path)
{
    return platform::ReadWholeFile(path);
}

std::string CSysInfo::GetModuleDir() const
{
    return platform::ProgramDir();
}
