// The four files of a certificate set out of a ZIP archive held in memory.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace certs {

inline constexpr std::size_t kMaxEntryBytes = 1 << 20;

// Receives one set file (its fixed name and its bytes); false stops the unpacking.
using CertSetStore = std::function<bool(const char* name, const std::string& bytes)>;

// Looks up EncCert.cer, EncPriKey.key, SignCert.cer and SignPriKey.key in that order (names compared
// without case, whole entry names only) and hands each to `store` as soon as it is read. False when the
// archive cannot be opened, has no entries, lacks a file, an entry cannot be read or is larger than
// kMaxEntryBytes, or `store` refuses a file.
bool UnpackCertSet(std::string_view archive, const CertSetStore& store);

} // namespace certs
