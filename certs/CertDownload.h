// The certificate download: checks, request, decoding, archive, import and tidying up.
#pragma once

#include "certs/CertFolders.h"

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

// 0 on success; -1 to -13 as the download dialog's message table lists them. The archive is saved in
// `archiveFolder` under the tax number and stays there; the four files are extracted into the program's data
// folder and deleted after the import (after a failure they stay).
int downloadCert(const net::ServiceClient& client, CertFacade& facade, const CertDownloadInput& input,
    const std::string& archiveFolder = DownCertDir());

// The field checks of the download, each character in turn: 0, or -1 empty, -10 a non-ASCII byte, -12 a
// space for the tax number; -2, -11, -13 for the download code.
int CheckTaxIdField(const std::string& taxId);
int CheckDownCodeField(const std::string& downCode);
// The entered check code equals the drawn one with its spaces removed (an empty entry never does).
bool CheckCodeMatches(const std::string& entered, const std::string& current);

// A new check code "  %d %d %d %d" of four random decimal digits.
std::string MakeCheckCode();

} // namespace certs
