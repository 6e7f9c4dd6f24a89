// The remembered cloud-disk login (a scrambled record, not a cipher) and the failed-login counters.
#include "SysInfo.h"

#include "config/ParamConfig.h"
#include "config/Settings.h"
#include "crypto/Wipe.h"
#include "platform/FileIo.h"
#include "platform/Ini.h"
#include "platform/Paths.h"

#include <cstdlib>

namespace {

constexpr std::size_t kAccountLength = 11;
constexpr std::size_t kPasswordLength = 8;
constexpr std::size_t kMaxRecord = 128;
constexpr std::size_t kReadLimit = 1024;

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

// Adds the offset to every character, then the changed character before it to every odd one; in place, so
// that no copy of the secret is left behind.
void Shift(std::string& text, unsigned char offset)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        text[i] = static_cast<char>(static_cast<unsigned char>(text[i]) + offset);
        if (i % 2 == 1)
            text[i] = static_cast<char>(
                static_cast<unsigned char>(text[i]) + static_cast<unsigned char>(text[i - 1]));
    }
}

// Backwards, so that each character still sees the changed one before it.
void Unshift(std::string& text, unsigned char offset)
{
    for (std::size_t i = text.size(); i-- > 0;) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (i % 2 == 1)
            c = static_cast<unsigned char>(c - static_cast<unsigned char>(text[i - 1]));
        text[i] = static_cast<char>(c - offset);
    }
}

} // namespace

// The user's own data folder, not the shared temporary folder: nobody else can plant a record there.
std::string CSysInfo::SavedLoginPath() const
{
    return platform::JoinPath(platform::AppDataDir(), "velmora/CAHelper.dll");
}

int CSysInfo::SaveLogin(std::string_view account, std::string_view password) const
{
    // The interleaving takes one character of the account (with its marker) per password character.
    if (account.empty() || password.empty() || password.size() > account.size() + 1)
        return -1;
    const Scramble s = ScrambleSettings();
    std::string a = std::string(account) + static_cast<char>(s.marker);
    std::string p(password);
    std::string record;
    const crypto::WipeOnExit wipe { a, p, record };
    Shift(a, s.offset);
    Shift(p, s.offset);
    record.reserve(a.size() + p.size());
    for (std::size_t m = 0; m < a.size() + p.size(); ++m) {
        if (m < 2 * p.size())
            record += m % 2 == 0 ? a[m / 2] : p[m / 2];
        else
            record += a[m - p.size()];
    }
    for (char& c : record)
        c = static_cast<char>(c ^ s.mask);
    const std::string path = SavedLoginPath();
    return platform::MakeDirs(platform::DirName(path)) && platform::ReplaceSecretFile(path, record) ? 0 : -1;
}

int CSysInfo::LoadLogin(std::string& account, std::string& password) const
{
    std::optional<std::string> record = platform::ReadPrivateFile(SavedLoginPath(), kReadLimit);
    if (!record)
        return 0;
    std::string a;
    std::string p;
    const crypto::WipeOnExit wipe { *record, a, p };
    if (record->size() > kMaxRecord)
        return 0;
    const Scramble s = ScrambleSettings();
    a.reserve(record->size());
    p.reserve(kPasswordLength);
    for (std::size_t m = 0; m < record->size(); ++m) {
        const char c = static_cast<char>((*record)[m] ^ s.mask);
        (m < 2 * kPasswordLength && m % 2 == 1 ? p : a) += c;
    }
    Unshift(a, s.offset);
    Unshift(p, s.offset);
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
