// Certificate management: import, describe, read, delete and re-key the certificate sets.
#include "ControlService.h"

#include "crypto/Base64.h"
#include "crypto/Wipe.h"
#include "platform/Paths.h"

#include <openssl/crypto.h>

namespace cacontrol {
namespace {

// Limit on the Base64 text of each imported file, handed to the decoder.
constexpr std::size_t kMaxBase64File = 512 * 1024;
// Bounds for a new password set by ResetPin; old passwords given to CheckPin and ResetPin only
// need 1 to kMaxPassword characters.
constexpr std::size_t kMinPassword = 6;
constexpr std::size_t kMaxPassword = 32;

// A field of a description may not hold "&", the separator's character.
std::string Field(std::string text)
{
    // Each '&' becomes the multi-byte full-width ampersand, so a field such as "A&B" can never
    // form the "&&" separator that Describe places between fields.
    std::string out;
    for (char c : text)
        out += c == '&' ? std::string("＆") : std::string(1, c);
    return out;
}

bool IsUsablePassword(const std::string& password)
{
    // A usable password is 6 to 32 printable ASCII characters without space (0x21 to 0x7E):
    // "abc12" is too short and "pass word" holds a space.
    if (password.size() < kMinPassword || password.size() > kMaxPassword)
        return false;
    for (char c : password)
        if (c < 0x21 || c > 0x7E)
            return false;
    return true;
}

} // namespace

// Members are built in declaration order, and m_paths is declared before the catalogue, store,
// data and log, so it is already moved in when their paths are joined from it.
ControlService::ControlService(ControlPaths paths, ControlSettings settings, std::unique_ptr<KeyAccess> keys)
    : m_paths(std::move(paths))
    , m_settings(std::move(settings))
    , m_keys(std::move(keys))
    , m_catalogue(platform::JoinPath(m_paths.installDir, "errMsg.ini"))
    , m_store(m_paths.certRoot)
    , m_data(platform::JoinPath(m_paths.stateDir, "data"))
    , m_log(platform::JoinPath(m_paths.stateDir, "log"))
{
}

// Every remembered password and both built-in secrets are wiped before their strings are freed.
ControlService::~ControlService()
{
    for (auto& [taxId, password] : m_unlocked)
        crypto::Wipe(password);
    crypto::Wipe(m_keyPin);
    crypto::Wipe(m_settings.controlPin);
    crypto::Wipe(m_settings.initialCertPassword);
}

// Lengths are compared first, then CRYPTO_memcmp compares the equal-length bytes in a time that
// does not depend on where they differ.
bool ControlService::ControlPinMatches(const std::string& pin) const
{
    return pin.size() == m_settings.controlPin.size()
        && CRYPTO_memcmp(pin.data(), m_settings.controlPin.data(), pin.size()) == 0;
}

// Lookup order: a valid tax number, then a complete file set, then the USB key; each failed path
// sets error before returning nullopt.
std::optional<ControlService::Holder> ControlService::FindHolder(const std::string& taxId, std::string& error)
{
    if (!CertificateStore::IsValidTaxId(taxId)) {
        // An empty tax number reads as "no certificate found", any other invalid one as bad input.
        error = Error(taxId.empty() ? ErrorKey::GET_CERT_FAILED : ErrorKey::BAD_INPUT);
        return std::nullopt;
    }
    if (m_store.HasSet(taxId)) {
        std::optional<std::string> signBytes = m_store.Read(taxId, SetFile::SIGN_CERT);
        std::optional<Certificate> sign = signBytes ? Certificate::Parse(*signBytes) : std::nullopt;
        if (!sign) {
            error = Error(ErrorKey::SIGN_CERT_FORMAT);
            return std::nullopt;
        }
        std::optional<std::string> encBytes = m_store.Read(taxId, SetFile::ENC_CERT);
        std::optional<Certificate> enc = encBytes ? Certificate::Parse(*encBytes) : std::nullopt;
        if (!enc) {
            error = Error(ErrorKey::ENC_CERT_FORMAT);
            return std::nullopt;
        }
        return Holder { taxId, false, std::move(*sign), std::move(*enc) };
    }
    // An incomplete folder stops the lookup here, so the USB key is not consulted for this tax
    // number.
    if (m_store.FolderExists(taxId)) {
        // A folder that lost some of its files.
        error = Error(ErrorKey::NO_CERTIFICATE);
        return std::nullopt;
    }
    // The key is read only when no folder exists; unparsable certificates, or a sign certificate
    // carrying another tax number, end in GET_CERT_FAILED.
    if (std::optional<KeyCertificateFiles> files = m_keys->ReadCertificates()) {
        std::optional<Certificate> sign = Certificate::Parse(files->signCert);
        std::optional<Certificate> enc = Certificate::Parse(files->encCert);
        if (sign && enc && sign->TaxId() == taxId)
            return Holder { taxId, true, std::move(*sign), std::move(*enc) };
    }
    error = Error(ErrorKey::GET_CERT_FAILED);
    return std::nullopt;
}

// For a USB key holder only the sign key can be opened: the key hands out its bytes after a login
// with the password as PIN, and those bytes are then decrypted with the initial certificate
// password; for a file holder the stored file is decrypted with the caller's password.
std::optional<PrivateKey> ControlService::OpenKey(
    const Holder& holder, SetFile which, const std::string& password, std::string& error)
{
    std::string bytes;
    std::string filePassword = password;
    if (holder.onKey) {
        if (which != SetFile::SIGN_KEY) {
            error = Error(ErrorKey::OTHER);
            return std::nullopt;
        }
        switch (m_keys->ReadSignPrivateKey(password, bytes)) {
        case KeyLoginResult::OK:
            break;
        case KeyLoginResult::WRONG_PIN:
            error = Error(ErrorKey::WRONG_PASSWORD);
            return std::nullopt;
        case KeyLoginResult::NO_KEY:
            error = Error(ErrorKey::NO_CERTIFICATE);
            return std::nullopt;
        }
        filePassword = m_settings.initialCertPassword;
    } else if (std::optional<std::string> stored = m_store.Read(holder.taxId, which)) {
        bytes = std::move(*stored);
    } else {
        error = Error(ErrorKey::NO_CERTIFICATE);
        return std::nullopt;
    }
    PrivateKey key;
    KeyReadResult result = PrivateKey::Read(bytes, filePassword, key);
    // The raw key bytes and the password copy are wiped whether or not decryption succeeded.
    crypto::Wipe(bytes);
    crypto::Wipe(filePassword);
    if (result == KeyReadResult::OK)
        return key;
    // Only a wrong password is reported as such; every other read failure becomes PARSE_FAILED.
    error
        = Error(result == KeyReadResult::WRONG_PASSWORD ? ErrorKey::WRONG_PASSWORD : ErrorKey::PARSE_FAILED);
    return std::nullopt;
}

std::string ControlService::Describe(const Holder& holder) const
{
    const Certificate& cert = holder.signCert;
    std::string taxId = cert.TaxId().empty() ? holder.taxId : cert.TaxId();
    // Seven fields joined by "&&": serial, validity start, validity end, tax number, subject name,
    // issuer name, then "usbkey" or "file"; the tax number falls back to the requested one when
    // the certificate carries none.
    return Field(cert.SerialHex()) + "&&" + Field(cert.ValidFrom()) + "&&" + Field(cert.ValidTo()) + "&&"
        + Field(taxId) + "&&" + Field(cert.CommonName()) + "&&" + Field(cert.IssuerCommonName()) + "&&"
        + (holder.onKey ? "usbkey" : "file");
}

std::string ControlService::Import(std::string taxId, const std::string& signCertText,
    const std::string& signKeyText, const std::string& encCertText, const std::string& encKeyText,
    const std::string& pin)
{
    // The control PIN is checked before any input is decoded.
    if (!ControlPinMatches(pin))
        return Error(ErrorKey::CONTROL_PASSWORD);
    // Index 0 is the sign certificate, 1 the sign key, 2 the encryption certificate and 3 the
    // encryption key, matching texts.
    std::optional<std::string> decoded[4];
    const std::string* texts[4] = { &signCertText, &signKeyText, &encCertText, &encKeyText };
    for (int i = 0; i < 4; ++i) {
        if (texts[i]->empty())
            return Error(ErrorKey::BAD_INPUT);
        decoded[i] = crypto::Base64DecodeText(*texts[i], kMaxBase64File);
        // An empty input text is BAD_INPUT, while a text that fails to decode or decodes to
        // nothing is BASE64_FAILED.
        if (!decoded[i] || decoded[i]->empty())
            return Error(ErrorKey::BASE64_FAILED);
    }
    std::optional<Certificate> sign = Certificate::Parse(*decoded[0]);
    if (!sign)
        return Error(ErrorKey::SIGN_CERT_FORMAT);
    std::optional<Certificate> enc = Certificate::Parse(*decoded[2]);
    if (!enc)
        return Error(ErrorKey::ENC_CERT_FORMAT);
    // ImportCert passes an empty tax number, so it is taken from the sign certificate; if that
    // certificate carries none, the check below reports PARSE_FAILED.
    if (taxId.empty())
        taxId = sign->TaxId();
    if (!CertificateStore::IsValidTaxId(taxId))
        return Error(taxId.empty() ? ErrorKey::PARSE_FAILED : ErrorKey::BAD_INPUT);
    // A given tax number must equal the certificate's when it carries one; a certificate without a
    // tax number can be stored under any valid number.
    if (!sign->TaxId().empty() && sign->TaxId() != taxId)
        return Error(ErrorKey::GET_CERT_FAILED);

    PrivateKey signKey;
    PrivateKey encKey;
    // Each key is decrypted with the initial certificate password and its decoded bytes are wiped
    // at once; the pairs hold pointers, so the reads and wipes act on decoded and on the two keys.
    for (auto [bytes, key] : { std::pair { &decoded[1], &signKey }, std::pair { &decoded[3], &encKey } }) {
        KeyReadResult result = PrivateKey::Read(**bytes, m_settings.initialCertPassword, *key);
        crypto::Wipe(**bytes);
        if (result != KeyReadResult::OK)
            return Error(
                result == KeyReadResult::WRONG_PASSWORD ? ErrorKey::WRONG_PASSWORD : ErrorKey::PARSE_FAILED);
    }
    // Both keys must belong to their certificates before anything is written.
    if (!signKey.Matches(sign->Get()) || !encKey.Matches(enc->Get()))
        return Error(ErrorKey::KEY_MISMATCH);

    // Certificates are stored as DER and both keys are re-encrypted with the initial password, so
    // a fresh import always starts with that password.
    CertificateSetFiles files { sign->Der(), signKey.EncryptedDer(m_settings.initialCertPassword), enc->Der(),
        encKey.EncryptedDer(m_settings.initialCertPassword) };
    if (files.signKey.empty() || files.encKey.empty() || !m_store.WriteSet(taxId, files))
        return Error(ErrorKey::OTHER);
    // A password remembered earlier for this tax number no longer opens the new keys, so it is
    // dropped and SigningPassword falls back to the initial one.
    m_unlocked.erase(taxId);
    return "OK";
}

std::string ControlService::ImportCertbyID(const std::string& taxId, std::int32_t flag,
    const std::string& signCert, const std::string& signKey, const std::string& encCert,
    const std::string& encKey, const std::string& pin)
{
    // Only flag 1 is accepted, and the tax number is required here.
    if (flag != 1 || taxId.empty())
        return Error(ErrorKey::BAD_INPUT);
    return Import(taxId, signCert, signKey, encCert, encKey, pin);
}

std::string ControlService::ImportCert(const std::string& encCert, const std::string& encKey,
    const std::string& signCert, const std::string& signKey, const std::string& pin)
{
    // The parameters arrive encryption pair first but are passed on sign pair first, as Import
    // expects.
    return Import({}, signCert, signKey, encCert, encKey, pin);
}

std::string ControlService::GetAllCertInfoEX(const std::string& pin, const std::string& taxId)
{
    if (!ControlPinMatches(pin))
        return Error(ErrorKey::CONTROL_PASSWORD);
    // The PIN-guarded form describes only the one requested holder.
    return GetCertInfoEX(taxId);
}

std::string ControlService::GetCertInfoEX(const std::string& taxId)
{
    std::string error;
    std::optional<Holder> holder = FindHolder(taxId, error);
    return holder ? Describe(*holder) : error;
}

std::string ControlService::GetCert(std::int16_t type, const std::string& taxId)
{
    if (type != 1 && type != 2)
        return Error(ErrorKey::BAD_INPUT);
    std::string error;
    std::optional<Holder> holder = FindHolder(taxId, error);
    if (!holder)
        return error;
    // Type 1 gives the sign certificate and type 2 the encryption certificate, each as Base64 of
    // its DER.
    return crypto::Base64Encode(type == 1 ? holder->signCert.Der() : holder->encCert.Der());
}

std::string ControlService::DeleteCertbyID(const std::string& taxId, const std::string& pin)
{
    if (!ControlPinMatches(pin))
        return Error(ErrorKey::CONTROL_PASSWORD);
    if (!CertificateStore::IsValidTaxId(taxId))
        return Error(taxId.empty() ? ErrorKey::GET_CERT_FAILED : ErrorKey::BAD_INPUT);
    // Only a certificate folder can be deleted; a tax number known only from the USB key gives
    // GET_CERT_FAILED.
    if (!m_store.FolderExists(taxId))
        return Error(ErrorKey::GET_CERT_FAILED);
    if (!m_store.Remove(taxId))
        return Error(ErrorKey::OTHER);
    // The remembered password is wiped before its entry is erased.
    if (auto it = m_unlocked.find(taxId); it != m_unlocked.end()) {
        crypto::Wipe(it->second);
        m_unlocked.erase(it);
    }
    return "OK";
}

std::string ControlService::CheckPin(const std::string& password, const std::string& taxId)
{
    // Only the length is checked here; the password is proved by opening the sign key.
    if (password.empty() || password.size() > kMaxPassword)
        return Error(ErrorKey::WRONG_PASSWORD);
    std::string error;
    std::optional<Holder> holder = FindHolder(taxId, error);
    if (!holder)
        return error;
    // On success the password is remembered for SignData: as the key PIN for a USB key holder,
    // otherwise under the tax number.
    if (!OpenKey(*holder, SetFile::SIGN_KEY, password, error))
        return error;
    (holder->onKey ? m_keyPin : m_unlocked[taxId]) = password;
    return "OK";
}

std::string ControlService::ResetPin(const std::string& pin, const std::string& taxId,
    const std::string& oldPassword, const std::string& newPassword)
{
    if (!ControlPinMatches(pin))
        return Error(ErrorKey::CONTROL_PASSWORD);
    std::string error;
    std::optional<Holder> holder = FindHolder(taxId, error);
    if (!holder)
        return error;
    // The new password is checked after the lookup, so an unknown tax number reports the lookup
    // error first.
    if (!IsUsablePassword(newPassword))
        return Error(ErrorKey::BAD_INPUT);
    if (oldPassword.empty() || oldPassword.size() > kMaxPassword)
        return Error(ErrorKey::WRONG_PASSWORD);
    // For a USB key holder the old and new passwords are the key's PINs, and no file is touched.
    if (holder->onKey)
        return ResetKeyPin(oldPassword, newPassword);
    std::optional<PrivateKey> signKey = OpenKey(*holder, SetFile::SIGN_KEY, oldPassword, error);
    if (!signKey)
        return error;
    // Both keys must open with the old password and both are re-encrypted before either file is
    // written, so an encryption failure leaves both files unchanged.
    std::optional<PrivateKey> encKey = OpenKey(*holder, SetFile::ENC_KEY, oldPassword, error);
    if (!encKey)
        return error;
    std::string signDer = signKey->EncryptedDer(newPassword);
    std::string encDer = encKey->EncryptedDer(newPassword);
    if (signDer.empty() || encDer.empty() || !m_store.Write(taxId, SetFile::SIGN_KEY, signDer)
        || !m_store.Write(taxId, SetFile::ENC_KEY, encDer))
        return Error(ErrorKey::OTHER);
    // SignData uses the new password from now on.
    m_unlocked[taxId] = newPassword;
    return "OK";
}

std::string ControlService::ResetKeyPin(const std::string& oldPin, const std::string& newPin)
{
    switch (m_keys->ChangePin(oldPin, newPin)) {
    case KeyLoginResult::OK:
        m_keyPin = newPin;
        return "OK";
    case KeyLoginResult::WRONG_PIN:
        return Error(ErrorKey::WRONG_PASSWORD);
    case KeyLoginResult::NO_KEY:
        break;
    }
    return Error(ErrorKey::NO_CERTIFICATE);
}

// A USB key holder gets the PIN from the last login, empty when none happened; a file holder gets
// its remembered password or else the initial one.
std::string ControlService::SigningPassword(const Holder& holder)
{
    if (holder.onKey)
        return m_keyPin;
    auto it = m_unlocked.find(holder.taxId);
    return it != m_unlocked.end() ? it->second : m_settings.initialCertPassword;
}

} // namespace cacontrol
