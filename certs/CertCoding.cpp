// Base64 decoder of service replies and the line-wrapped encoder for the control.
#include "CertCoding.h"

#include "config/Log.h"

#include <openssl/evp.h>

#include <algorithm>

namespace certs {
namespace {

int AlphabetValue(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

} // namespace

int Base64Decode(const char* text, std::size_t length, unsigned char* out, std::size_t* size)
{
    if (!text || !size)
        return 0;
    const std::size_t capacity = out ? *size : 0;
    std::size_t count = 0;
    auto emit = [&](unsigned char byte) {
        if (count < capacity)
            out[count] = byte;
        ++count;
    };

    std::size_t pos = 0;
    while (pos < length) {
        if (text[pos] == '\0')
            break;
        unsigned int bits = 0;
        int chars = 0;
        for (; pos < length && chars < 4; ++pos) {
            const int value = AlphabetValue(static_cast<unsigned char>(text[pos]));
            if (value < 0)
                continue;
            bits = (bits << 6) | static_cast<unsigned int>(value);
            ++chars;
        }
        // Four characters give three bytes, three give two, two give one.
        bits <<= 6 * (4 - chars);
        for (int i = 0; i < chars - 1; ++i)
            emit(static_cast<unsigned char>(bits >> (16 - 8 * i)));
    }

    *size = count;
    if (!out)
        return 0;
    if (count > capacity) {
        WriteLog("Base64Decode overflow");
        return 0;
    }
    return 1;
}

int encodeCertFile(const unsigned char* data, std::size_t length, char* out, std::size_t capacity)
{
    const std::size_t encoded = (length + 2) / 3 * 4;
    const std::size_t needed = encoded + (encoded + 63) / 64 + 1;
    if (!out || needed > capacity || (length > 0 && !data))
        return -1;
    EVP_ENCODE_CTX* ctx = EVP_ENCODE_CTX_new();
    if (!ctx)
        return -1;
    EVP_EncodeInit(ctx);
    int total = 0;
    std::size_t done = 0;
    bool ok = true;
    // EVP takes int lengths; feed in pieces that keep every count small.
    while (ok && done < length) {
        const int piece = static_cast<int>(std::min<std::size_t>(length - done, 1 << 20));
        int written = 0;
        ok = EVP_EncodeUpdate(
                 ctx, reinterpret_cast<unsigned char*>(out) + total, &written, data + done, piece)
            == 1;
        total += written;
        done += static_cast<std::size_t>(piece);
    }
    int last = 0;
    if (ok)
        EVP_EncodeFinal(ctx, reinterpret_cast<unsigned char*>(out) + total, &last);
    EVP_ENCODE_CTX_free(ctx);
    if (!ok)
        return -1;
    total += last;
    out[total] = '\0';
    return total;
}

} // namespace certs
