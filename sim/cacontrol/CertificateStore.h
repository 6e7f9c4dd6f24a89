// File certificates: one folder per tax number under the certificate root, holding the four files.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cacontrol {

enum class SetFile { SIGN_CERT, SIGN_KEY, ENC_CERT, ENC_KEY, CRED_CODE, NEW_KEY };

struct CertificateSetFiles {
    std::string signCert;
    std::string signKey;
    std::string encCert;
    std::string encKey;
};

class CertificateStore {
public:
    explicit CertificateStore(std::string root)
        : m_root(std::move(root))
    {
    }

    // A tax number usable as a folder name: 1 to 64 letters and digits.
    static bool IsValidTaxId(std::string_view taxId);

    std::string FolderOf(std::string_view taxId) const;
    bool FolderExists(std::string_view taxId) const;
    // All four files exist.
    bool HasSet(std::string_view taxId) const;
    std::optional<std::string> Read(std::string_view taxId, SetFile file) const;
    // Creates the folder; key files and the credential code are written 0600.
    bool Write(std::string_view taxId, SetFile file, std::string_view content) const;
    bool WriteSet(std::string_view taxId, const CertificateSetFiles& files) const;
    // Removes the folder with everything in it.
    bool Remove(std::string_view taxId) const;

private:
    std::string m_root;
};

} // namespace cacontrol
