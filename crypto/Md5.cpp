// MD5 through OpenSSL's EVP digest interface.
#include "Md5.h"

#include <openssl/evp.h>

namespace crypto {

Md5::Md5()
    : m_context(EVP_MD_CTX_new())
{
    // m_ready is false when the context could not be made or initialised.
    m_ready = m_context && EVP_DigestInit_ex(m_context.get(), EVP_md5(), nullptr) == 1;
}

void Md5::Update(std::string_view bytes)
{
    // After one failed update, m_ready stays false, so later updates are skipped and Final gives
    // none.
    if (m_ready)
        m_ready = EVP_DigestUpdate(m_context.get(), bytes.data(), bytes.size()) == 1;
}

std::optional<std::string> Md5::Final()
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!m_ready || EVP_DigestFinal_ex(m_context.get(), digest, &length) != 1)
        return std::nullopt;
    // Clearing m_ready makes a second Final give none and makes later updates do nothing.
    m_ready = false;
    return std::string(reinterpret_cast<const char*>(digest), length);
}

std::optional<std::string> Md5Of(std::string_view bytes)
{
    Md5 md5;
    md5.Update(bytes);
    return md5.Final();
}

} // namespace crypto
