// The tariff text and the tariff check.
#include "CloudServiceCheck.h"

#include "CloudLogin.h"
#include "LoginService.h"

namespace clouddisk {

// Entries whose tax number cannot be fetched are skipped, and a comma goes only between kept
// entries: with count 3 and index 1 failing the text is "A,C"; a count of 0 gives an empty text.
std::string TariffText(int count, const TaxIdAt& taxIdAt)
{
    std::string text;
    for (int index = 0; index < count; ++index) {
        std::string taxId;
        if (!taxIdAt(index, taxId))
            continue;
        if (!text.empty())
            text += ',';
        text += taxId;
    }
    return text;
}

CloudPage CheckCloudService(LoginService& service, CloudLogin& login, int count, const TaxIdAt& taxIdAt)
{
    // Returns before any request, and before the login's tariff text is set.
    if (count < 1)
        return CLOUD_PAGE_BUY;
    const std::string tariff = TariffText(count, taxIdAt);
    // Set before the check, so the login holds the text whatever the check answers.
    login.SetTariffText(tariff);
    // Only a result of exactly 1 opens the login pages; 0, -1 or any other number gives the buy
    // page.
    return service.TariffCheck(tariff) == 1 ? CLOUD_PAGE_LOGIN : CLOUD_PAGE_BUY;
}

} // namespace clouddisk
