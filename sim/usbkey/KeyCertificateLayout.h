// Where a certificate set lives on a key: file names, sizes and access, shared by zfkey and the control.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace usbkey::certlayout {

// Each file holds the bytes of the set's file of the same stem (SignCert.cer -> "SignCert"), exactly as
// provisioned: DER or Base64 text for certificates, the key file's bytes for private keys.
inline constexpr std::string_view kSignCert = "SignCert";
inline constexpr std::string_view kSignPriKey = "SignPriKey";
inline constexpr std::string_view kEncCert = "EncCert";
inline constexpr std::string_view kEncPriKey = "EncPriKey";
// The set's file name on disk for each key file.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kSetFiles { {
    { kSignCert, "SignCert.cer" },
    { kSignPriKey, "SignPriKey.key" },
    { kEncCert, "EncCert.cer" },
    { kEncPriKey, "EncPriKey.key" },
} };

// Each file is created with this size (Usb_ReadFile with this capacity reads it whole).
inline constexpr std::uint32_t kFileSize = 8192;
// Certificates are readable freely (right 0xF0); private keys only after Usb_UserLogin on the handle
// (right 0x11) with the key's user PIN, factory value "604060" (a line "pin 1:PIN" given to
// zfkey create --secrets sets another).
inline constexpr std::uint32_t kCertificateReadRight = 0xF0;
inline constexpr std::uint32_t kPrivateKeyReadRight = 0x11;
inline constexpr std::uint32_t kWriteRight = 0x11;

// While the certificate is locked (raw command 80 FC A1 01 00) reading or writing any of the four files
// answers ZF_ERR_CERT_LOCKED (1018); 80 FC A1 00 00 unlocks. New keys start unlocked.
inline bool IsCertificateFile(std::string_view name)
{
    return name == kSignCert || name == kSignPriKey || name == kEncCert || name == kEncPriKey;
}

} // namespace usbkey::certlayout
