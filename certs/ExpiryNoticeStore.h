// The expiry notices already shown, per certificate, kept under the user's configuration folder.
#pragma once

#include "certs/Cert.h"
#include "platform/Clock.h"

#include <string>
#include <vector>

namespace certs {

struct ExpiryNotice {
    std::string taxId;
    std::string companyName;
    std::string validTo;
    int daysLeft = 0;
    int threshold = 0;
};

// One notice per certificate and threshold: a certificate is noticed again only when it reaches a smaller
// threshold, or when its validTo changed (a renewed certificate). Not thread-safe: the UI thread uses it.
class ExpiryNoticeStore {
public:
    // <user configuration>/velmora/expiry-notices.ini
    static std::string DefaultPath();

    explicit ExpiryNoticeStore(std::string path = DefaultPath());

    // The notices due now for `certs`, recorded as shown; `thresholds` largest first.
    std::vector<ExpiryNotice> TakeDue(
        const std::vector<Cert>& certs, const platform::LocalTime& now, const std::vector<int>& thresholds);

private:
    std::string m_path;
};

// The text of the tray notice: who, how many days, until when.
std::string ExpiryNoticeTitle();
std::string ExpiryNoticeText(const ExpiryNotice& notice);

} // namespace certs
