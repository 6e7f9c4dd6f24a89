// OpenSSL HMAC, CRYPTO_memcmp and RAND_bytes.
#include "sim/usbkey/KeyCrypto.h"

#include "contracts/ZfPrvApi.h"
#include "crypto/Wipe.h"
#include "sim/usbkey/KeyError.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

namespace usbkey {

std::string DeriveBytes(std::string_view key, std::string_view label, std::string_view data)
{
    std::string message;
    message.reserve(label.size() + 1 + data.size());
    message.append(label).push_back('\0');
    message.append(data);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
            reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest, &size)
        == nullptr)
        throw KeyError { ZF_ERR_INTERNAL };
    crypto::Wipe(message);
    return std::string(reinterpret_cast<const char*>(digest), size);
}

bool SameBytes(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

bool RandomBytes(unsigned char* buffer, std::size_t count)
{
    while (count > 0) {
        int piece = static_cast<int>(std::min<std::size_t>(count, 1 << 20));
        if (RAND_bytes(buffer, piece) != 1)
            return false;
        buffer += piece;
        count -= static_cast<std::size_t>(piece);
    }
    return true;
}

std::string RandomBytes(std::size_t count)
{
    std::string bytes(count, '\0');
    if (!RandomBytes(reinterpret_cast<unsigned char*>(bytes.data()), count))
        throw KeyError { ZF_ERR_INTERNAL };
    return bytes;
}

} // namespace usbkey
