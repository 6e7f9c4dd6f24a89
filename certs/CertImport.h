// Importing certificate sets found on disk, and the copy of each imported set into oldcert.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace certs {

class CertFacade;

// Certificate and key files are a few kilobytes; anything far larger is no certificate set.
inline constexpr std::size_t kMaxSetFileBytes = 1 << 20;

// One row of the result list: a certificate set folder with what its EncCert.cer says.
struct CertSetRow {
    std::string path;
    std::string taxId;
    std::string companyName;
    bool checked = true;
};

// Reads the row's tax number and company name from the folder's EncCert.cer; failures leave them empty.
CertSetRow ReadCertSetRow(const std::string& folder);

// How much of each file an import reads and how long each encoding may be; the defaults read whole files
// (up to kMaxSetFileBytes) into encodings twice as long as the file.
struct SetImportLimits {
    std::size_t readBytes = kMaxSetFileBytes;
    std::size_t encodeCapacity = 0; // 0: twice the file's length
};

// -3 already listed, -1 unreadable file or an encoding that does not fit, otherwise importCert's result.
// DER sets are Base64-encoded, sets already in Base64 text are passed unchanged.
int importCertSet(CertFacade& facade, const std::string& folder, const std::string& taxId,
    const SetImportLimits& limits = {});

// Copies the folder with its files and subfolders into oldcert/<tax number>, replacing existing files.
bool CopyToOldCert(const std::string& folder, const std::string& taxId);

// Imports the checked rows in order, copying each imported set into oldcert; the first failure stops the
// walk. The outcome of the last import attempted, or std::nullopt when no row was checked. `imported`, when
// given, receives the paths of the rows imported.
std::optional<int> ImportCheckedRows(
    CertFacade& facade, const std::vector<CertSetRow>& rows, std::vector<std::string>* imported = nullptr);

} // namespace certs
