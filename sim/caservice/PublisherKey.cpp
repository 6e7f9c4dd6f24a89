// Creating, loading and using the installers' publisher key.
#include "PublisherKey.h"

#include "platform/FileIo.h"
#include "platform/Paths.h"

#include <openssl/pem.h>

namespace caservice {
namespace {

constexpr const char* kPrivateFile = "publisher.key";

} // namespace

// Creates the key when publisher.key is missing, otherwise loads it. Either way it then rewrites
// publisher.pem from the key in memory, so on success the public file matches the private key. It
// returns false on the first failed step.
bool PublisherKey::Open(const std::string& folder)
{
    const std::string file = platform::JoinPath(folder, kPrivateFile);
    if (!platform::FileExists(file)) {
        // Ed25519 generation through the EVP keygen interface; the created key is owned by m_key
        // after the reset below.
        crypto::EvpKeyCtxPtr context(EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr));
        EVP_PKEY* created = nullptr;
        if (!context || EVP_PKEY_keygen_init(context.get()) != 1
            || EVP_PKEY_keygen(context.get(), &created) != 1)
            return false;
        m_key.reset(created);
        crypto::BioPtr pem(BIO_new(BIO_s_mem()));
        // The private key is written to memory as unencrypted PEM, with no cipher or passphrase.
        // Then the folder is made and the file is written through ReplaceSecretFile.
        if (!pem
            || PEM_write_bio_PrivateKey(pem.get(), m_key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1
            || !platform::MakeDirs(folder)
            || !platform::ReplaceSecretFile(file, crypto::MemoryBioText(pem.get())))
            return false;
    } else {
        // Reads at most 16 * 1024 bytes. A file that cannot be read or parsed, or that holds a key
        // other than Ed25519, makes Open fail.
        std::optional<std::string> pem = platform::ReadFileNoFollow(file, 16 * 1024);
        crypto::BioPtr bio = pem ? crypto::ReadBio(*pem) : nullptr;
        m_key.reset(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr);
        if (!m_key || EVP_PKEY_get_id(m_key.get()) != EVP_PKEY_ED25519)
            return false;
    }
    const std::string publicPem = PublicPem();
    return !publicPem.empty()
        && platform::ReplaceFileAtomically(platform::JoinPath(folder, kPublisherPublicFile), publicPem);
}

std::optional<std::string> PublisherKey::Sign(std::string_view bytes) const
{
    crypto::MdCtxPtr context(EVP_MD_CTX_new());
    // Ed25519 signatures are 64 bytes. EVP_DigestSign writes the actual size into length, and the
    // resize below trims to it. The null digest passed to EVP_DigestSignInit and the one-shot
    // EVP_DigestSign call are how Ed25519 is used through EVP, since it signs the message itself.
    std::string signature(64, '\0');
    std::size_t length = signature.size();
    if (!m_key || !context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, m_key.get()) != 1
        || EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
               reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size())
            != 1)
        return std::nullopt;
    signature.resize(length);
    return signature;
}

bool PublisherKey::SignFile(const std::string& path) const
{
    const std::optional<std::string> content = platform::ReadWholeFile(path);
    const std::optional<std::string> signature = content ? Sign(*content) : std::nullopt;
    // The whole file is read into memory. Its signature goes to path + ".sig", the same suffix as
    // kSignatureSuffix.
    return signature && platform::ReplaceFileAtomically(path + ".sig", *signature);
}

std::string PublisherKey::PublicPem() const
{
    crypto::BioPtr pem(BIO_new(BIO_s_mem()));
    // Returns an empty string without a key or on a write error; Open treats an empty result as
    // failure.
    if (!m_key || !pem || PEM_write_bio_PUBKEY(pem.get(), m_key.get()) != 1)
        return {};
    return crypto::MemoryBioText(pem.get());
}

std::string PublisherDir(const std::string& dataDir)
{
    // The folder named "publisher" inside dataDir.
    return platform::JoinPath(dataDir, "publisher");
}

} // namespace caservice
