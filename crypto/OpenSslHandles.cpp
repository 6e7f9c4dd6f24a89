// The OpenSSL free functions behind the owning pointers.
#include "OpenSslHandles.h"

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

namespace crypto {

// Each overload calls the OpenSSL free function matching its type; std::unique_ptr calls the
// deleter only for a non-null pointer.
void OpenSslFree::operator()(X509* certificate) const
{
    X509_free(certificate);
}

void OpenSslFree::operator()(EVP_PKEY* key) const
{
    EVP_PKEY_free(key);
}

void OpenSslFree::operator()(EVP_PKEY_CTX* context) const
{
    EVP_PKEY_CTX_free(context);
}

void OpenSslFree::operator()(EVP_MD_CTX* context) const
{
    EVP_MD_CTX_free(context);
}

void OpenSslFree::operator()(EVP_CIPHER_CTX* context) const
{
    EVP_CIPHER_CTX_free(context);
}

void OpenSslFree::operator()(EVP_ENCODE_CTX* context) const
{
    EVP_ENCODE_CTX_free(context);
}

void OpenSslFree::operator()(BIO* bio) const
{
    // Frees the whole chain of BIOs, not only the first.
    BIO_free_all(bio);
}

void OpenSslFree::operator()(CMS_ContentInfo* content) const
{
    CMS_ContentInfo_free(content);
}

BioPtr ReadBio(std::string_view bytes)
{
    // The memory BIO reads `bytes` in place, so the bytes must outlive the BIO.
    return BioPtr(BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size())));
}

std::string MemoryBioText(BIO* bio)
{
    // data points into the BIO's own memory; the bytes are copied out, and a size of zero or less
    // gives an empty text.
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return size > 0 ? std::string(data, static_cast<std::size_t>(size)) : std::string();
}

// Takes over a buffer OpenSSL allocated and frees it even when its length is zero or negative.
std::string TakeDer(unsigned char* der, int length)
{
    std::string out;
    if (der != nullptr && length > 0)
        out.assign(reinterpret_cast<const char*>(der), static_cast<std::size_t>(length));
    OPENSSL_free(der);
    return out;
}

} // namespace crypto
