// The download page's checks and texts, and the download with the guide's places.
#pragma once

#include "certs/CertDownload.h"

#include <string>

namespace certs {
class CertFacade;
}

namespace guide {

// The message line while a field is typed; empty when the field is valid.
std::string TaxIdFieldText(const std::string& taxId);
std::string DownCodeFieldText(const std::string& downCode);
std::string CheckCodeFieldText(const std::string& entered, const std::string& current);

// The main button's checks: the three fields not empty, then the check code; empty when they pass.
std::string DownloadButtonText(const certs::CertDownloadInput& input);

// The message line after a download that failed with `code` (-1 to -13).
std::string DownloadFailureText(int code);

// The download of the certificate page with the archive saved in the program folder under the tax
// number (it stays there); the four files are unpacked there, imported and deleted.
int DownloadGuideCert(
    const net::ServiceClient& client, certs::CertFacade& facade, const certs::CertDownloadInput& input);

} // namespace guide
