// Certificate folders on disk.
#include "CertificateStore.h"

#include "platform/FileIo.h"
#include "platform/Paths.h"

#include <filesystem>

namespace cacontrol {
namespace {

// IsValidTaxId rejects longer numbers.
constexpr std::size_t kMaxTaxId = 64;
// Read drops a file once it is read and found to exceed this size.
constexpr std::size_t kMaxFileBytes = 256 * 1024;

// Fixed file names inside a tax number's folder; an enumerator outside the switch yields an empty
// name.
std::string_view FileName(SetFile file)
{
    switch (file) {
    case SetFile::SIGN_CERT:
        return "SignCert.cer";
    case SetFile::SIGN_KEY:
        return "SignPriKey.key";
    case SetFile::ENC_CERT:
        return "EncCert.cer";
    case SetFile::ENC_KEY:
        return "EncPriKey.key";
    case SetFile::CRED_CODE:
        return "CredCode.dat";
    case SetFile::NEW_KEY:
        return "NewPriKey.key";
    }
    return {};
}

// Keys, the credential code and the new key are written owner-only (0600); certificates stay
// readable by others (0644).
bool IsSecret(SetFile file)
{
    return file == SetFile::SIGN_KEY || file == SetFile::ENC_KEY || file == SetFile::CRED_CODE
        || file == SetFile::NEW_KEY;
}

} // namespace

// Only ASCII letters and digits are allowed, so a valid tax number names a single folder directly
// under the root and can never hold a path separator or "..".
bool CertificateStore::IsValidTaxId(std::string_view taxId)
{
    if (taxId.empty() || taxId.size() > kMaxTaxId)
        return false;
    for (char c : taxId)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return false;
    return true;
}

std::string CertificateStore::FolderOf(std::string_view taxId) const
{
    return platform::JoinPath(m_root, taxId);
}

bool CertificateStore::FolderExists(std::string_view taxId) const
{
    return IsValidTaxId(taxId) && platform::DirExists(FolderOf(taxId));
}

// A complete set needs the two certificates and the two keys; the credential code and the new key
// are not required.
bool CertificateStore::HasSet(std::string_view taxId) const
{
    if (!FolderExists(taxId))
        return false;
    for (SetFile file : { SetFile::SIGN_CERT, SetFile::SIGN_KEY, SetFile::ENC_CERT, SetFile::ENC_KEY })
        if (!platform::FileExists(platform::JoinPath(FolderOf(taxId), FileName(file))))
            return false;
    return true;
}

std::optional<std::string> CertificateStore::Read(std::string_view taxId, SetFile file) const
{
    if (!IsValidTaxId(taxId))
        return std::nullopt;
    // Gives nullopt for an invalid tax number, a file ReadWholeFile cannot return, or one over
    // kMaxFileBytes.
    std::optional<std::string> content
        = platform::ReadWholeFile(platform::JoinPath(FolderOf(taxId), FileName(file)));
    if (content && content->size() > kMaxFileBytes)
        return std::nullopt;
    return content;
}

bool CertificateStore::Write(std::string_view taxId, SetFile file, std::string_view content) const
{
    // Creates the folder on first write, so no separate set-up step is needed.
    if (!IsValidTaxId(taxId) || !platform::MakeDirs(FolderOf(taxId)))
        return false;
    return platform::ReplaceFileAtomically(
        platform::JoinPath(FolderOf(taxId), FileName(file)), content, IsSecret(file) ? 0600 : 0644);
}

bool CertificateStore::WriteSet(std::string_view taxId, const CertificateSetFiles& files) const
{
    // Stops at the first failed write; files written before it stay on disk.
    return Write(taxId, SetFile::SIGN_CERT, files.signCert) && Write(taxId, SetFile::SIGN_KEY, files.signKey)
        && Write(taxId, SetFile::ENC_CERT, files.encCert) && Write(taxId, SetFile::ENC_KEY, files.encKey);
}

bool CertificateStore::Remove(std::string_view taxId) const
{
    if (!FolderExists(taxId))
        return false;
    std::error_code error;
    // Deletes the whole folder, including the credential code and any new key, not just the four
    // set files.
    std::filesystem::remove_all(FolderOf(taxId), error);
    return !error;
}

} // namespace cacontrol
