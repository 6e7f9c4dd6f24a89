// Owning pointers for OpenSSL objects, and the small helpers around memory BIOs and DER bytes.
#pragma once

#include <openssl/types.h>

#include <memory>
#include <string>
#include <string_view>

typedef struct CMS_ContentInfo_st CMS_ContentInfo;

namespace crypto {

struct OpenSslFree {
    void operator()(X509* certificate) const;
    void operator()(EVP_PKEY* key) const;
    void operator()(EVP_PKEY_CTX* context) const;
    void operator()(EVP_MD_CTX* context) const;
    void operator()(EVP_CIPHER_CTX* context) const;
    void operator()(EVP_ENCODE_CTX* context) const;
    // With the BIOs chained after it.
    void operator()(BIO* bio) const;
    void operator()(CMS_ContentInfo* content) const;
};

using X509Ptr = std::unique_ptr<X509, OpenSslFree>;
using EvpKeyPtr = std::unique_ptr<EVP_PKEY, OpenSslFree>;
using EvpKeyCtxPtr = std::unique_ptr<EVP_PKEY_CTX, OpenSslFree>;
using MdCtxPtr = std::unique_ptr<EVP_MD_CTX, OpenSslFree>;
using CipherCtxPtr = std::unique_ptr<EVP_CIPHER_CTX, OpenSslFree>;
using EncodeCtxPtr = std::unique_ptr<EVP_ENCODE_CTX, OpenSslFree>;
using BioPtr = std::unique_ptr<BIO, OpenSslFree>;
using CmsPtr = std::unique_ptr<CMS_ContentInfo, OpenSslFree>;

// A memory BIO reading `bytes` (which must outlive it).
BioPtr ReadBio(std::string_view bytes);
// The bytes written so far to a memory BIO.
std::string MemoryBioText(BIO* bio);

// The bytes an i2d_ function allocated, which are then freed; empty for a length of 0 or less.
std::string TakeDer(unsigned char* der, int length);
// The DER encoding of `object` by an i2d_ function; empty on failure.
template <typename Encode, typename T> std::string DerOf(Encode encode, T* object)
{
    unsigned char* der = nullptr;
    const int length = object != nullptr ? encode(object, &der) : -1;
    return TakeDer(der, length);
}

} // namespace crypto
