// Detached signatures of installers, checked with OpenSSL's EVP interface.
#include "InstallerSignature.h"

#include "crypto/OpenSslHandles.h"
#include "platform/FileIo.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

namespace net {
namespace {

// Bound on the raw signature size: a 4096-bit RSA signature is 512 bytes and an Ed25519 one is 64.
constexpr std::size_t kLargestSignature = 1024;

crypto::EvpKeyPtr ReadPublicKey(const std::string& pem)
{
    const crypto::BioPtr bio = crypto::ReadBio(pem);
    // A key that cannot be read comes back as an empty handle, which Verify reports as BAD_KEY.
    return crypto::EvpKeyPtr(bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr);
}

// A missing content or signature is nullopt; the checks go key, signature, content.
SignatureCheck Verify(std::optional<std::string_view> content, std::optional<std::string_view> signature,
    const std::string& publicKeyPem)
{
    crypto::EvpKeyPtr key = ReadPublicKey(publicKeyPem);
    if (!key)
        return SignatureCheck::BAD_KEY;
    const int type = EVP_PKEY_get_base_id(key.get());
    // Ed25519 and Ed448 sign the whole message, so they take no digest at init; RSA and EC keys
    // are checked over SHA-256.
    const bool pure = type == EVP_PKEY_ED25519 || type == EVP_PKEY_ED448;
    if (!pure && type != EVP_PKEY_RSA && type != EVP_PKEY_EC)
        return SignatureCheck::BAD_KEY;
    if (!signature || signature->empty() || signature->size() > kLargestSignature)
        return SignatureCheck::NO_SIGNATURE;
    if (!content || content->size() > kLargestSignedFile)
        return SignatureCheck::NO_FILE;

    // A context that cannot be made or set up for this key is reported as BAD_KEY, even though the
    // signature and content checks have already passed.
    crypto::MdCtxPtr context(EVP_MD_CTX_new());
    if (!context
        || EVP_DigestVerifyInit(context.get(), nullptr, pure ? nullptr : EVP_sha256(), nullptr, key.get())
            != 1)
        return SignatureCheck::BAD_KEY;
    // This is one-shot verification, which the Ed keys require; any result but 1, errors included,
    // counts as a mismatch.
    const int verified
        = EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature->data()),
            signature->size(), reinterpret_cast<const unsigned char*>(content->data()), content->size());
    return verified == 1 ? SignatureCheck::VALID : SignatureCheck::MISMATCH;
}

} // namespace

SignatureCheck VerifyInstallerSignature(
    const std::string& installerPath, const std::string& signaturePath, const std::string& publicKeyPem)
{
    // One byte over each limit is asked for, so a file longer than the limit reads longer and
    // fails the size check in Verify.
    const std::optional<std::string> signature
        = platform::ReadFileNoFollow(signaturePath, kLargestSignature + 1);
    const std::optional<std::string> content
        = platform::ReadFileNoFollow(installerPath, kLargestSignedFile + 1);
    return Verify(content, signature, publicKeyPem);
}

SignatureCheck VerifySignature(
    std::string_view content, std::string_view signature, const std::string& publicKeyPem)
{
    return Verify(content, signature, publicKeyPem);
}

} // namespace net
