// The CA control's error catalogue errMsg.ini, written at every start.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace certs {

// The two addresses the catalogue writes out in full.
struct CatalogueAddresses {
    std::string caSite; // the CA's web site, scheme and host
    std::string controlPackage; // the control package on that host
};

// The control's install folder file for a machine of `osBits` bits (64: the "(x86)" form), mapped here.
std::string ErrorCataloguePath(int osBits);
// The settings CaSiteAddress and ControlPackageAddress; without the latter the package is on the site.
CatalogueAddresses ConfiguredCatalogueAddresses();
// Keys "1" to "25" of section "error" with the addresses written out.
std::vector<std::pair<std::string, std::string>> ErrorCatalogue(
    const CatalogueAddresses& addresses = ConfiguredCatalogueAddresses());
// Writes the catalogue; a missing folder or read-only file leaves the old one, silently.
void WriteErrorCatalogue(int osBits, const CatalogueAddresses& addresses = ConfiguredCatalogueAddresses());

} // namespace certs
