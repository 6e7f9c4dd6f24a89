// Base64 on OpenSSL's EVP coder where its rules are the protocol's, by hand where they are not.
#include "Base64.h"

#include "OpenSslHandles.h"

#include <openssl/evp.h>

#include <algorithm>

namespace crypto {
namespace {

// EVP takes int lengths; pieces of this many bytes (a multiple of 3 and of 48) keep every count small.
constexpr std::size_t kPiece = 3u << 20;

// The standard alphabet, A to Z then a to z, 0 to 9, + and /. Any other character, "=" included,
// gives -1.
int AlphabetValue(char c)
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

const unsigned char* Bytes(std::string_view text)
{
    return reinterpret_cast<const unsigned char*>(text.data());
}

} // namespace

// Each piece is a multiple of 3 bytes, so no padding appears mid-text and the joined pieces equal
// one encoding. The buffer's extra byte holds the terminating zero that EVP_EncodeBlock writes.
// For example, 5 bytes need 4 * 2 = 8 characters plus 1.
std::string Base64Encode(std::string_view bytes)
{
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t done = 0; done < bytes.size(); done += kPiece) {
        const std::string_view piece = bytes.substr(done, kPiece);
        std::string text(4 * ((piece.size() + 2) / 3) + 1, '\0');
        const int n = EVP_EncodeBlock(
            reinterpret_cast<unsigned char*>(text.data()), Bytes(piece), static_cast<int>(piece.size()));
        // n counts the characters without the terminating zero.
        out.append(text, 0, static_cast<std::size_t>(std::max(n, 0)));
    }
    return out;
}

// EVP_DecodeBlock gives 3 bytes for each group, padded or not. For "TWE=", n is 3, and one "="
// trims the result to 2 bytes.
std::optional<std::string> Base64Decode(std::string_view text)
{
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::string out(text.size() / 4 * 3, '\0');
    const int n = EVP_DecodeBlock(
        reinterpret_cast<unsigned char*>(out.data()), Bytes(text), static_cast<int>(text.size()));
    if (n < 0)
        return std::nullopt;
    // EVP_DecodeBlock gives the padding's zero bytes too.
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=')
        padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    out.resize(static_cast<std::size_t>(n) - padding);
    return out;
}

// The context carries a partial line between updates, so pieces need not line up with lines. The
// buffer holds the encoded characters, one line feed per 64 of them, and the final terminating
// zero. For example, 100 bytes give 136 characters, plus 3 line feeds and 1, which makes 140.
std::optional<std::string> Base64EncodeLines(std::string_view bytes)
{
    EncodeCtxPtr ctx(EVP_ENCODE_CTX_new());
    if (!ctx)
        return std::nullopt;
    EVP_EncodeInit(ctx.get());
    const std::size_t encoded = (bytes.size() + 2) / 3 * 4;
    std::string out(encoded + (encoded + 63) / 64 + 1, '\0');
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    std::size_t total = 0;
    for (std::size_t done = 0; done < bytes.size(); done += kPiece) {
        const std::string_view piece = bytes.substr(done, kPiece);
        int written = 0;
        if (EVP_EncodeUpdate(ctx.get(), dst + total, &written, Bytes(piece), static_cast<int>(piece.size()))
            != 1)
            return std::nullopt;
        total += static_cast<std::size_t>(written);
    }
    int last = 0;
    // Writes the unfinished last line together with its line feed.
    EVP_EncodeFinal(ctx.get(), dst + total, &last);
    out.resize(total + static_cast<std::size_t>(last));
    return out;
}

// Each character adds 6 bits, and a byte is taken whenever 8 or more are held. Fewer than 8 bits
// remain after each step, so the high bits lost to the unsigned shift are never read.
std::optional<std::string> Base64DecodeText(std::string_view text, std::size_t maxText)
{
    if (text.size() > maxText)
        return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    unsigned buffer = 0;
    int bits = 0;
    int digits = 0;
    int padding = 0;
    for (char c : text) {
        if (c == '\r' || c == '\n' || c == ' ' || c == '\t')
            continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        const int value = AlphabetValue(c);
        // Any alphabet character after an "=" fails.
        if (value < 0 || padding > 0)
            return std::nullopt;
        buffer = (buffer << 6) | static_cast<unsigned>(value);
        bits += 6;
        ++digits;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((buffer >> bits) & 0xFF);
        }
    }
    const int last = digits % 4;
    // The padding must complete the last group. 3 digits take one "=" and 2 digits take two. For
    // "TWE=", (3 + 1) % 4 = 0 passes. A single leftover digit never makes a byte.
    if (last == 1 || padding > 2 || (padding > 0 && (last + padding) % 4 != 0))
        return std::nullopt;
    return out;
}

std::optional<std::string> Base64DecodePem(std::string_view text)
{
    EncodeCtxPtr ctx(EVP_ENCODE_CTX_new());
    if (!ctx)
        return std::nullopt;
    EVP_DecodeInit(ctx.get());
    // Three more bytes than the whole groups give leave room for a final group.
    std::string out(text.size() / 4 * 3 + 3, '\0');
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    int written = 0;
    int last = 0;
    if (EVP_DecodeUpdate(ctx.get(), dst, &written, Bytes(text), static_cast<int>(text.size())) < 0
        || EVP_DecodeFinal(ctx.get(), dst + written, &last) < 0)
        return std::nullopt;
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

std::string Base64DecodeFiltered(std::string_view text)
{
    // Only the text before the first zero byte is decoded.
    return Base64DecodeGroups(text.substr(0, text.find('\0')));
}

std::string Base64DecodeGroups(std::string_view text)
{
    std::string out;
    out.reserve(text.size() / 4 * 3 + 2);
    std::size_t pos = 0;
    // A zero byte is checked only at the start of a group; inside a group it is skipped like any
    // other character.
    while (pos < text.size() && text[pos] != '\0') {
        unsigned int bits = 0;
        int chars = 0;
        for (; pos < text.size() && chars < 4; ++pos) {
            const int value = AlphabetValue(text[pos]);
            if (value < 0)
                continue;
            bits = (bits << 6) | static_cast<unsigned int>(value);
            ++chars;
        }
        // Left-aligns a short group into 24 bits. For "TWE", the 18 bits are shifted by 6, and 3 -
        // 1 = 2 bytes are taken.
        bits <<= 6 * (4 - chars);
        for (int i = 0; i < chars - 1; ++i)
            out += static_cast<char>((bits >> (16 - 8 * i)) & 0xFF);
    }
    return out;
}

} // namespace crypto
