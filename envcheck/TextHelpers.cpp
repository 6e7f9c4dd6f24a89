// Size, URL, hexadecimal and time texts; whole-file reads; the program folder.
#include "SysInfo.h"

#include "platform/Clock.h"
#include "platform/FileIo.h"
#include "platform/Paths.h"
#include "platform/Text.h"

#include <cstdio>
#include <utility>

namespace {

bool IsUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
        || c == '~';
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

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
    const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        if (IsUnreserved(c)) {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 0x0F];
        }
    }
    return out;
}

std::string CSysInfo::UrlDecode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0
            && HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i] == '+' ? ' ' : text[i];
        }
    }
    return out;
}

std::string CSysInfo::HexEncode(const void* bytes, std::size_t length)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const auto* data = static_cast<const unsigned char*>(bytes);
    std::string out;
    out.reserve(length * 2);
    for (std::size_t i = 0; i < length; ++i) {
        out += kDigits[data[i] >> 4];
        out += kDigits[data[i] & 0x0F];
    }
    return out;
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
