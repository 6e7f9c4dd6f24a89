// The manual choice of a certificate set's four files, with the folder auto-fill.
#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace certs {

// The paths in the order EncCert.cer, EncPriKey.key, SignCert.cer, SignPriKey.key (kCertSetFiles).
using CertSetPaths = std::array<std::string, 4>;

// Puts `chosen` into `slot`, then, for each of the four file names that exists in the chosen file's folder,
// that folder joined with the name into its slot; slots of missing files keep what they had.
void ChooseCertFile(CertSetPaths& paths, std::size_t slot, const std::string& chosen);
bool IsComplete(const CertSetPaths& paths);
// The folder a manual choice imports from: the folder of the EncCert.cer path.
std::string ChosenFolder(const CertSetPaths& paths);

} // namespace certs
