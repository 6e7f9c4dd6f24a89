// The remembered cloud-disk login (a scrambled record, not a cipher) and the failed-login counters.
#include "SysInfo.h"

#include "config/ParamConfig.h"
#include "config/Settings.h"
#include "platform/FileIo.h"
#include "platform/Ini.h"
#include "platform/Paths.h"

#include <cstdlib>

namespace {

constexpr std::size_t kAccountLength = 11;
constexpr std::size_t kPasswordLength = 8;
constexpr std::size_t kMaxRecord = 128;
constexpr std::size_t kReadLimit = 1024;
constexpr std::size_t kMaxTempPath = 512;

struct Scramble {
    unsigned char marker;
    unsigned char offset;
    unsigned char mask;
};

Scramble ScrambleSettings()
{
    auto byte = [](const setting::BuiltinSetting& setting) {
        return static_cast<unsigned char>(std::strtoul(ReadSetting(setting).c_str(), nullptr, 0));
    };
    return { byte(setting::kLoginMarker), byte(setting::kLoginOffset), byte(setting::kLoginMask) };
}

// Adds the offset to every character, then the changed character before it to every odd one.
std::string Shift(std::string_view text, unsigned char offset)
{
    std::string out(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<char>(static_cast<unsigned char>(out[i]) + offset);
        if (i % 2 == 1)
            out[i] = static_cast<char>(
                static_cast<unsigned char>(out[i]) + static_cast<unsigned char>(out[i - 1]));
    }
    return out;
}

std::string Unshift(std::string_view text, unsigned char offset)
{
    std::string out(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (i % 2 == 1)
            c = static_cast<unsigned char>(c - static_cast<unsigned char>(text[i - 1]));
        out[i] = static_cast<char>(c - offset);
    }
    return out;
}

} // namespace

std::string CSysInfo::SavedLoginPath() const
{
    std::string folder = platform::TempDir();
    if (folder.empty() || folder.size() > kMaxTempPath)
        folder = platform::ProgramDir();
    return platform::JoinPath(folder, "CAHelper.dll");
}

int CSysInfo::SaveLogin(std::string_view account, std::string_view password) const
{
    if (account.empty() || password.empty())
        return -1;
    const Scramble s = ScrambleSettings();
    const std::string a = Shift(std::string(account) + static_cast<char>(s.marker), s.offset);
    const std::string p = Shift(password, s.offset);
    std::string record;
    for (std::size_t m = 0; m < a.size() + p.size(); ++m) {
        if (m < 2 * p.size())
            record += m % 2 == 0 ? a[m / 2] : p[m / 2];
        else
            record += a[m - p.size()];
    }
    for (char& c : record)
        c = static_cast<char>(c ^ s.mask);
    return platform::ReplaceSecretFile(SavedLoginPath(), record) ? 0 : -1;
}

int CSysInfo::LoadLogin(std::string& account, std::string& password) const
{
    std::optional<std::string> record = platform::ReadFileNoFollow(SavedLoginPath(), kReadLimit);
    if (!record || record->size() > kMaxRecord)
        return 0;
    const Scramble s = ScrambleSettings();
    std::string a;
    std::string p;
    for (std::size_t m = 0; m < record->size(); ++m) {
        const char c = static_cast<char>((*record)[m] ^ s.mask);
        (m < 2 * kPasswordLength && m % 2 == 1 ? p : a) += c;
    }
    a = Unshift(a, s.offset);
    p = Unshift(p, s.offset);
    // The marker must come back too, so a record of another shape or with other settings is refused.
    if (a.empty() || static_cast<unsigned char>(a.back()) != s.marker)
        return 0;
    a.pop_back();
    if (a.size() != kAccountLength || p.size() != kPasswordLength)
        return 0;
    account = a;
    password = p;
    return 1;
}

int CSysInfo::GetLoginErrorCount() const
{
    return platform::ReadIniInt(ConfigFilePath(), "Error", "Count", 0);
}

void CSysInfo::SetLoginErrorCount(int count) const
{
    platform::WriteIniString(ConfigFilePath(), "Error", "Count", std::to_string(count));
}

int CSysInfo::GetLoginErrorTime(std::string& out) const
{
    std::optional<std::string> value = platform::ReadIniValue(ConfigFilePath(), "Error", "Time");
    if (!value)
        return -1;
    out = std::move(*value);
    return 0;
}

void CSysInfo::SetLoginErrorTime(std::string_view time) const
{
    platform::WriteIniString(ConfigFilePath(), "Error", "Time", time);
}
