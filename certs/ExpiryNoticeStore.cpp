// Shown expiry notices: [ExpiryNotices] <tax number>=<threshold>|<validTo>.
#include "ExpiryNoticeStore.h"

#include "certs/CertExpiry.h"
#include "platform/Ini.h"
#include "platform/Paths.h"
#include "platform/Text.h"

namespace certs {
namespace {

constexpr const char* kSection = "ExpiryNotices";

struct Shown {
    int threshold = 0;
    std::string validTo;
};

std::optional<Shown> ReadShown(const std::string& path, const std::string& taxId)
{
    // The value is stored as "<threshold>|<validTo>".
    const std::optional<std::string> value = platform::ReadIniValue(path, kSection, taxId);
    if (!value)
        return std::nullopt;
    const std::size_t bar = value->find('|');
    // A value without a bar counts as never shown, so that certificate is noticed again.
    if (bar == std::string::npos)
        return std::nullopt;
    // The value is split at the first bar, so validTo keeps any later bars. For example, "30|X"
    // gives threshold 30 and validTo "X".
    return Shown { static_cast<int>(platform::ParseLeadingInteger(value->substr(0, bar))),
        value->substr(bar + 1) };
}

} // namespace

std::string ExpiryNoticeStore::DefaultPath()
{
    return platform::JoinPath(platform::JoinPath(platform::UserConfigDir(), "velmora"), "expiry-notices.ini");
}

ExpiryNoticeStore::ExpiryNoticeStore(std::string path)
    : m_path(std::move(path))
{
}

std::vector<ExpiryNotice> ExpiryNoticeStore::TakeDue(
    const std::vector<Cert>& certs, const platform::LocalTime& now, const std::vector<int>& thresholds)
{
    std::vector<ExpiryNotice> due;
    for (const Cert& cert : certs) {
        const CertExpiry expiry = ExpiryOf(cert.validTo, now, thresholds);
        // Only EXPIRING certificates with a tax number are considered, because the tax number is
        // the INI key.
        if (expiry.state != CertExpiry::State::EXPIRING || cert.taxId.empty())
            continue;
        const std::optional<Shown> shown = ReadShown(m_path, cert.taxId);
        // The notice is skipped when the same validTo was already noticed at this threshold or a
        // smaller one. For example, recorded 7 with threshold 30 now is skipped, while recorded 30
        // with threshold 7 now is noticed. A changed validTo is always noticed.
        if (shown && shown->validTo == cert.validTo && shown->threshold <= expiry.threshold)
            continue;
        // The folder is created before each write, since the INI write needs it to exist.
        platform::MakeDirs(platform::DirName(m_path));
        const std::string value = std::to_string(expiry.threshold) + "|" + cert.validTo;
        // Not remembered (an unwritable folder): the notice comes again at the next start, never lost.
        platform::WriteIniString(m_path, kSection, cert.taxId, value);
        // Added whether or not the write above succeeded.
        due.push_back({ cert.taxId, cert.companyName, cert.validTo, expiry.daysLeft, expiry.threshold });
    }
    return due;
}

std::string ExpiryNoticeTitle()
{
    return "证书即将过期";
}

std::string ExpiryNoticeText(const ExpiryNotice& notice)
{
    // The first ten characters of validTo; a shorter value is used whole.
    const std::string until = notice.validTo.substr(0, 10);
    const std::string when
        = notice.daysLeft == 0 ? "将于今天过期" : "还有 " + std::to_string(notice.daysLeft) + " 天过期";
    return notice.companyName + " 的证书" + when + "（有效期至 " + until + "），请及时办理新证书。";
}

} // namespace certs
