// The certificate download: checks, request, decoding, archive, import and tidying up.
#pragma once

#include <string>

namespace net {
class ServiceClient;
}

namespace certs {

class CertFacade;

struct CertDownloadInput {
    std::string taxId;
    std::string downCode;
    std::string enteredCheckCode; // as typed
    std::string currentCheckCode; // as drawn, "  d d d d"
};

// 0 on success; -1 to -13 as the download dialog's message table lists them. The archive stays in
// downcert; after a failure the extracted files stay in the program folder.
int downloadCert(const net::ServiceClient& client, CertFacade& facade, const CertDownloadInput& input);

// A new check code "  %d %d %d %d" of four random decimal digits.
std::string MakeCheckCode();

} // namespace certs
