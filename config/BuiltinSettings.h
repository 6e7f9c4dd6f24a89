// The built-in keys, passwords and addresses that are settings: each one's name and default, written once.
#pragma once

#include <string_view>

namespace setting {

struct BuiltinSetting {
    std::string_view name;
    std::string_view defaultValue;
};

// config.ini [Settings] beside Corvane; the service stand-in reads the voucher and cloud keys there too.

// The DES key texts of the voucher and cloud services (DES uses the first 8 bytes) and the voucher password.
inline constexpr BuiltinSetting kDesKeyY { "DesKeyY", "QW&VB-MXPN" };
inline constexpr BuiltinSetting kDesKeyN { "DesKeyN", "KMWPRBNGSV" };
inline constexpr BuiltinSetting kVoucherPassword { "VoucherPassword", "Kq7wPzR2mXb9TfLc4NvHs8DjYe3A" };
// The PIN every call passes to the CA control; the control's CAControl.ini has the same setting.
inline constexpr BuiltinSetting kControlPin { "ControlPin", "30583058" };
// The scramble of the remembered cloud login: end marker, offset and mask (numbers in C notation).
inline constexpr BuiltinSetting kLoginMarker { "LoginMarker", "0x23" };
inline constexpr BuiltinSetting kLoginOffset { "LoginOffset", "0x17" };
inline constexpr BuiltinSetting kLoginMask { "LoginMask", "0x5A" };
// The public key downloaded installers are checked against; a relative name is beside the program.
inline constexpr BuiltinSetting kPublisherKeyFile { "PublisherKeyFile", "publisher.pem" };
#define VELMORA_CA_SITE "http://ca.velmora.example"
#define VELMORA_CONTROL_PACKAGE_PATH "/ruzovov/statics/apk/Corvane.zip"
inline constexpr BuiltinSetting kCaSiteAddress { "CaSiteAddress", VELMORA_CA_SITE };
// The control package on the CA site: without its own setting it follows CaSiteAddress.
inline constexpr std::string_view kControlPackagePath = VELMORA_CONTROL_PACKAGE_PATH;
inline constexpr BuiltinSetting kControlPackageAddress { "ControlPackageAddress",
    VELMORA_CA_SITE VELMORA_CONTROL_PACKAGE_PATH };
#undef VELMORA_CONTROL_PACKAGE_PATH
#undef VELMORA_CA_SITE
// The page the certificate page's "网上国税办税" opens: the tax bureau's online service.
inline constexpr BuiltinSetting kTaxOfficeAddress { "TaxOfficeAddress", "http://etax.velmora.example" };
// Days before a certificate's end at which Corvane reminds of it, largest first.
inline constexpr BuiltinSetting kExpiryReminderDays { "ExpiryReminderDays", "60,30,10" };

// CAControl.ini [Settings] in the control's install folder (with ControlPin above). The service stand-in
// protects the keys it issues with this password too.
inline constexpr BuiltinSetting kCertPassword { "CertPassword", "24682468" };

// Tesker.ini [Settings] beside libTesker.so: the security-officer and user PIN (also PIN 17's reload), PIN 9
// before writing DataEx4, the first administrator's password, the hidden area's and the clock's password.
inline constexpr BuiltinSetting kDefaultPin { "DefaultPin", "604060" };
inline constexpr BuiltinSetting kFixedPin9 { "FixedPin9", "352935" };
inline constexpr BuiltinSetting kAdminPassword { "AdminPassword", "517263" };
inline constexpr BuiltinSetting kHiddenAreaPassword { "HiddenAreaPassword", "30583058" };

} // namespace setting
