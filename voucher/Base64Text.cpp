// Base64 decoding on EVP_DecodeUpdate after dropping the characters outside the alphabet.
#include "Base64Text.h"

#include <openssl/evp.h>

#include <memory>

namespace voucher {
namespace {

bool InAlphabet(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/'
        || c == '=';
}

// The deleter frees the context on every return path, including the failures below.
struct DecodeCtxFree {
    void operator()(EVP_ENCODE_CTX* ctx) const { EVP_ENCODE_CTX_free(ctx); }
};

} // namespace

std::optional<std::string> Base64Decode(std::string_view text, std::size_t capacity)
{
    std::string clean;
    clean.reserve(text.size());
    // A zero byte ends the text, and blanks, line breaks and every other character outside the
    // alphabet are dropped, so EVP_DecodeUpdate sees only the alphabet.
    for (char c : text) {
        if (c == '\0')
            break;
        if (InAlphabet(c))
            clean.push_back(c);
    }

    std::unique_ptr<EVP_ENCODE_CTX, DecodeCtxFree> ctx(EVP_ENCODE_CTX_new());
    if (!ctx)
        return std::nullopt;
    EVP_DecodeInit(ctx.get());
    // Sized from the cleaned length; it is shrunk to the decoded count once decoding ends.
    std::string out(clean.size() / 4 * 3 + 3, '\0');
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    int written = 0;
    int last = 0;
    if (EVP_DecodeUpdate(ctx.get(), dst, &written, reinterpret_cast<const unsigned char*>(clean.data()),
            static_cast<int>(clean.size()))
            < 0
        || EVP_DecodeFinal(ctx.get(), dst + written, &last) < 0)
        return std::nullopt;
    out.resize(static_cast<std::size_t>(written + last));
    // The limit applies to the decoded bytes, after the whole text has been decoded.
    if (out.size() > capacity)
        return std::nullopt;
    return out;
}

} // namespace voucher
