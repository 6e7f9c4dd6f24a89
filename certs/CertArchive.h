// Unpacking a downloaded certificate archive: the four set files, found without regard to case.
#pragma once

#include <string>

namespace certs {

// Opens the ZIP file, looks up EncCert.cer, EncPriKey.key, SignCert.cer and SignPriKey.key in that order
// (names compared without case, whole entry names only) and writes each to `folder` under its fixed name,
// mode 0600. False when the archive cannot be opened, has no entries, lacks a file, or an entry cannot be
// read or is larger than kMaxEntryBytes.
bool ExtractCertSet(const std::string& zipPath, const std::string& folder);

inline constexpr std::size_t kMaxEntryBytes = 1 << 20;

} // namespace certs
