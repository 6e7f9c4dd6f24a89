// Key operations: public key export, key pair generation, signing, verification, enveloping.
#include "ControlService.h"

#include "Envelope.h"
#include "Signature.h"
#include "crypto/Base64.h"
#include "crypto/Wipe.h"

#include <chrono>

namespace cacontrol {
namespace {

// Upper bound on data to sign, verify or encrypt, and on the decoded signature.
constexpr std::size_t kMaxData = 1024 * 1024;
constexpr std::size_t kMaxPassword = 32;

// Seconds since the Unix epoch, for the certificate expiry check.
std::int64_t NowEpoch()
{
    return std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

std::string ControlService::ExportPubKey(const std::string& taxId)
{
    std::string error;
    std::optional<Holder> holder = FindHolder(taxId, error);
    if (!holder)
        return error;
    // The exported key is the sign certificate's public key, not one made by GenKeyPair.
    std::string publicKey = crypto::DerOf(i2d_PUBKEY, X509_get0_pubkey(holder->signCert.Get()));
    return publicKey.empty() ? Error(ErrorKey::SIGN_CERT_FORMAT) : crypto::Base64Encode(publicKey);
}

std::string ControlService::GenKeyPair(
    const std::string& taxId, const std::string& password, const std::string& modulusBits)
{
    if (!CertificateStore::IsValidTaxId(taxId) || password.empty() || password.size() > kMaxPassword)
        return Error(ErrorKey::BAD_INPUT);
    unsigned bits = 0;
    // Empty means 2048; otherwise the text must equal one of the decimal strings exactly, so
    // "02048" or "2048 " leave bits at 0 and are refused.
    if (modulusBits.empty())
        bits = 2048;
    for (unsigned allowed : { 1024u, 2048u, 3072u, 4096u })
        if (modulusBits == std::to_string(allowed))
            bits = allowed;
    if (bits == 0)
        return Error(ErrorKey::BAD_INPUT);
    // The new key is encrypted with the caller's password and kept as the NEW_KEY file; only its
    // public key is returned, as Base64 DER.
    PrivateKey key = PrivateKey::Generate(bits);
    std::string sealed = key.EncryptedDer(password);
    std::string publicKey = key.PublicKeyDer();
    if (sealed.empty() || publicKey.empty())
        return Error(ErrorKey::KEY_GENERATION_FAILED);
    if (!m_store.Write(taxId, SetFile::NEW_KEY, sealed))
        return Error(ErrorKey::OTHER);
    return crypto::Base64Encode(publicKey);
}

std::string ControlService::SignData(const std::string& taxId, std::int32_t algId, const std::string& data)
{
    const EVP_MD* digest = DigestForAlgorithm(algId);
    if (digest == nullptr || data.empty() || data.size() > kMaxData)
        return Error(ErrorKey::BAD_INPUT);
    std::string error;
    std::optional<Holder> holder = FindHolder(taxId, error);
    if (!holder)
        return error;
    // Expiry is checked before any key is opened.
    if (holder->signCert.ExpiredAt(NowEpoch()))
        return Error(ErrorKey::CERT_EXPIRED);
    // The caller supplies no password: it comes from an earlier CheckPin or UsbKeyLogin, or is the
    // initial one.
    std::string password = SigningPassword(*holder);
    if (password.empty())
        return Error(ErrorKey::WRONG_PASSWORD);
    std::optional<PrivateKey> key = OpenKey(*holder, SetFile::SIGN_KEY, password, error);
    crypto::Wipe(password);
    if (!key)
        return error;
    std::optional<std::string> signature = Sign(key->Get(), digest, data);
    return signature ? crypto::Base64Encode(*signature) : Error(ErrorKey::SIGN_FAILED);
}

std::string ControlService::VerifySignData(
    const std::string& taxId, std::int32_t algId, const std::string& data, const std::string& signatureBase64)
{
    const EVP_MD* digest = DigestForAlgorithm(algId);
    // Unlike SignData, empty data is accepted here.
    if (digest == nullptr || data.size() > kMaxData || signatureBase64.empty())
        return Error(ErrorKey::BAD_INPUT);
    std::optional<std::string> signature = crypto::Base64DecodeText(signatureBase64, kMaxData);
    if (!signature || signature->empty())
        return Error(ErrorKey::BASE64_FAILED);
    std::string error;
    std::optional<Holder> holder = FindHolder(taxId, error);
    if (!holder)
        return error;
    // Any mismatch or verification failure reports PEER_SIGN_CERT.
    return Verify(X509_get0_pubkey(holder->signCert.Get()), digest, data, *signature)
        ? "OK"
        : Error(ErrorKey::PEER_SIGN_CERT);
}

std::string ControlService::EncryptData(const std::string& data, const std::string& file,
    const std::string& certificate, const std::string& taxId, const std::string& password)
{
    // Files named by a caller are not read: a page could otherwise take any file of the user.
    if (!file.empty() || data.empty() || data.size() > kMaxData)
        return Error(ErrorKey::BAD_INPUT);
    std::optional<Certificate> recipient;
    // A given certificate takes precedence, and the tax number and password are then not used.
    if (!certificate.empty()) {
        recipient = Certificate::Parse(certificate);
        if (!recipient)
            return Error(ErrorKey::ENC_CERT_FORMAT);
    } else {
        std::string error;
        std::optional<Holder> holder = FindHolder(taxId, error);
        if (!holder)
            return error;
        // A non-empty password is only proved against a file holder's encryption key; an empty
        // one, or a USB key holder, skips the check.
        if (!password.empty() && !holder->onKey && !OpenKey(*holder, SetFile::ENC_KEY, password, error))
            return error;
        recipient = std::move(holder->encCert);
    }
    std::optional<std::string> envelope = EnvelopeTo(recipient->Get(), data);
    return envelope ? crypto::Base64Encode(*envelope) : Error(ErrorKey::ENCRYPT_FAILED);
}

} // namespace cacontrol
