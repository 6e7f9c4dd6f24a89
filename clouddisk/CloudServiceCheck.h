// CheckCloudService: which page the cloud disk opens on, from the certificates and the tariff check.
#pragma once

#include <functional>
#include <string>

namespace clouddisk {

class CloudLogin;
class LoginService;

// The cloud container's pages.
enum CloudPage { CLOUD_PAGE_BUY = 1, CLOUD_PAGE_LOGIN = 2, CLOUD_PAGE_FILES = 3 };

// Fills `taxId` with the tax number of the certificate at `index`; false when it cannot be fetched.
using TaxIdAt = std::function<bool(int index, std::string& taxId)>;

// The tax numbers of the `count` certificates joined by ","; certificates that cannot be fetched are left
// out.
std::string TariffText(int count, const TaxIdAt& taxIdAt);

// Without a certificate the buy page, without a request. Otherwise the tariff text becomes the login's and is
// checked: the login pages when a company has bought the service, else the buy page (also when the check
// fails). Runs on a worker thread.
CloudPage CheckCloudService(LoginService& service, CloudLogin& login, int count, const TaxIdAt& taxIdAt);

} // namespace clouddisk
