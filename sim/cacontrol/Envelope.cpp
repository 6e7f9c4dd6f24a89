// CMS_encrypt over memory BIOs.
#include "Envelope.h"

#include "crypto/OpenSslHandles.h"

#include <openssl/cms.h>
#include <openssl/err.h>

namespace cacontrol {

// The stack only borrows `recipient`: sk_X509_free below releases the stack itself, not the
// certificate, so ownership stays with the caller.
std::optional<std::string> EnvelopeTo(X509* recipient, std::string_view data)
{
    if (recipient == nullptr)
        return std::nullopt;
    STACK_OF(X509)* recipients = sk_X509_new_null();
    sk_X509_push(recipients, recipient);
    crypto::BioPtr input = crypto::ReadBio(data);
    crypto::CmsPtr cms(CMS_encrypt(recipients, input.get(), EVP_aes_256_cbc(), CMS_BINARY));
    sk_X509_free(recipients);
    crypto::BioPtr output(BIO_new(BIO_s_mem()));
    // A failed CMS_encrypt and a failed encoding both end here; the error queue is cleared so it
    // cannot surface in later OpenSSL calls.
    if (!cms || i2d_CMS_bio(output.get(), cms.get()) != 1) {
        ERR_clear_error();
        return std::nullopt;
    }
    char* bytes = nullptr;
    // The bytes belong to the memory BIO and are copied out before `output` frees them.
    long length = BIO_get_mem_data(output.get(), &bytes);
    return std::string(bytes, static_cast<std::size_t>(length));
}

} // namespace cacontrol
