// Secret removal with std::regex (ECMAScript) for the named values and plain search for the known ones.
#include "envcheck/SecretScrubber.h"

#include "config/Settings.h"
#include "envcheck/SysInfo.h"

#include <algorithm>
#include <regex>

namespace envcheck {
namespace {

// "name=value" / "name: value" where the name holds a word of a secret (Latin or Chinese).
const std::regex& NamedValue()
{
    static const std::regex pattern(
        R"(([A-Za-z0-9_.\-]*(?:pass|pwd|pin|secret|token|key|login|account|kprmm)[A-Za-z0-9_.\-]*)"
        R"(|密码|口令|密钥|账号|帐号)(\s*(?:=|:|：)\s*)("[^"]*"|[^\s,;&"]+))",
        std::regex::ECMAScript | std::regex::icase);
    return pattern;
}

// "scheme://user:password@host"
const std::regex& AddressPassword()
{
    static const std::regex pattern(R"((//[^/\s:@]*:)[^@\s/]+@)", std::regex::ECMAScript);
    return pattern;
}

bool IsAddressOrPath(std::string_view value)
{
    return value.starts_with('/') || value.starts_with("http://") || value.starts_with("https://");
}

} // namespace

SecretScrubber::SecretScrubber(std::vector<std::string> knownSecrets)
    : m_secrets(std::move(knownSecrets))
{
    std::erase_if(m_secrets, [](const std::string& secret) { return secret.size() < kShortestKnownSecret; });
    std::sort(m_secrets.begin(), m_secrets.end(),
        [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    m_secrets.erase(std::unique(m_secrets.begin(), m_secrets.end()), m_secrets.end());
}

std::string SecretScrubber::Scrub(std::string_view text) const
{
    std::string result(text);
    for (const std::string& secret : m_secrets) {
        for (std::size_t at = result.find(secret); at != std::string::npos;
             at = result.find(secret, at + std::char_traits<char>::length(kMask)))
            result.replace(at, secret.size(), kMask);
    }
    result = std::regex_replace(result, AddressPassword(), std::string("$1") + kMask + "@");

    std::string named;
    std::size_t copied = 0;
    for (std::sregex_iterator it(result.begin(), result.end(), NamedValue()), end; it != end; ++it) {
        const std::smatch& match = *it;
        if (IsAddressOrPath(match.str(3)))
            continue;
        named.append(result, copied, static_cast<std::size_t>(match.position(3)) - copied);
        named += kMask;
        copied = static_cast<std::size_t>(match.position(3) + match.length(3));
    }
    named.append(result, copied);
    return named;
}

std::vector<std::string> ProgramSecrets()
{
    const setting::BuiltinSetting* secretSettings[] = { &setting::kDesKeyY, &setting::kDesKeyN,
        &setting::kVoucherPassword, &setting::kControlPin, &setting::kCertPassword, &setting::kDefaultPin,
        &setting::kFixedPin9, &setting::kAdminPassword, &setting::kHiddenAreaPassword };
    std::vector<std::string> secrets;
    for (const setting::BuiltinSetting* secret : secretSettings) {
        secrets.push_back(ReadSetting(*secret));
        secrets.emplace_back(secret->defaultValue);
    }
    std::string account;
    std::string password;
    if (CSysInfo().LoadLogin(account, password) == 1) {
        secrets.push_back(account);
        secrets.push_back(password);
    }
    return secrets;
}

} // namespace envcheck
