// The CA control's error catalogue errMsg.ini, written at every start.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace certs {

// The control's install folder file for a machine of `osBits` bits (64: the "(x86)" form), mapped here.
std::string ErrorCataloguePath(int osBits);
// Keys "1" to "25" of section "error" with the addresses of the settings CaSiteAddress and
// ControlPackageAddress written out; without ControlPackageAddress the package is on the configured site.
std::vector<std::pair<std::string, std::string>> ErrorCatalogue();
// Writes the catalogue; a missing folder or read-only file leaves the old one, silently.
void WriteErrorCatalogue(int osBits);

} // namespace certs
