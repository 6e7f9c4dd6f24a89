// Certificate set files and the folders downcert and oldcert beside the program.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace certs {

inline constexpr const char* kEncCert = "EncCert.cer";
inline constexpr const char* kEncPriKey = "EncPriKey.key";
inline constexpr const char* kSignCert = "SignCert.cer";
inline constexpr const char* kSignPriKey = "SignPriKey.key";
// The four files in the order they are read and imported.
inline constexpr std::array<const char*, 4> kCertSetFiles { kEncCert, kEncPriKey, kSignCert, kSignPriKey };

// True when all four files exist in `folder`; nothing else is checked.
bool IsCertificateSet(const std::string& folder);

std::string DownCertDir(); // <program data folder>/downcert
std::string OldCertDir(); // <program data folder>/oldcert
// Creates both folders with their missing parents; false when either cannot be made.
bool MakeCertFolders();

// A name from outside (a tax number) as one file name: "/" and "\" become "_", and "", "." and ".."
// become "_".
std::string OneName(std::string_view name);

} // namespace certs
