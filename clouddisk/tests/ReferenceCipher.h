// An independent second implementation of the service's encodings, on OpenSSL's low-level DES.
#pragma once

#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/des.h>

#include "config/BuiltinSettings.h"

#include <cctype>
#include <stdexcept>
#include <string>
#include <string_view>

namespace reference {

// The keys are std::string copies of the settings' default values, so Des can take them as views
// with a known size.
inline const std::string kKeyY(setting::kDesKeyY.defaultValue);
inline const std::string kKeyN(setting::kDesKeyN.defaultValue);

// This is DES in ECB mode. Encryption always appends 1 to 8 padding bytes, each holding the pad
// length, and decryption strips them again. For example, 5 bytes get 3 bytes of value 3, and 8
// bytes get a whole extra block of eights.
inline std::string Des(std::string_view key, std::string_view data, bool encrypt)
{
    DES_cblock keyBlock {};
    // At most the first 8 bytes of the key are used.
    for (int i = 0; i < 8 && i < static_cast<int>(key.size()); ++i)
        keyBlock[i] = static_cast<unsigned char>(key[static_cast<std::size_t>(i)]);
    DES_key_schedule schedule;
    DES_set_key_unchecked(&keyBlock, &schedule);
    std::string in(data);
    if (encrypt)
        in.append(8 - in.size() % 8, static_cast<char>(8 - in.size() % 8));
    // Only a decryption can reach this with a length that is not a multiple of 8, since encryption
    // has just padded its input.
    if (in.size() % 8 != 0)
        throw std::runtime_error("cipher length");
    std::string out(in.size(), '\0');
    for (std::size_t i = 0; i < in.size(); i += 8)
        DES_ecb_encrypt(reinterpret_cast<const_DES_cblock*>(in.data() + i),
            reinterpret_cast<DES_cblock*>(out.data() + i), &schedule, encrypt ? DES_ENCRYPT : DES_DECRYPT);
    if (!encrypt) {
        // The last plain byte gives the pad length. A value outside 1 to 8 means a wrong key or
        // damaged data, and it throws instead of cutting the output.
        const auto pad = static_cast<unsigned char>(out.back());
        if (pad < 1 || pad > 8)
            throw std::runtime_error("padding");
        out.resize(out.size() - pad);
    }
    return out;
}

// Produces two uppercase hex digits per byte, high nibble first, so byte 0xAB gives "AB".
inline std::string Hex(std::string_view bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

inline std::string Unhex(std::string_view text)
{
    std::string out;
    // Reads two digits at a time, and a trailing odd digit is ignored.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        out += static_cast<char>(std::stoi(std::string(text.substr(i, 2)), nullptr, 16));
    return out;
}

// Each 3 input bytes become 4 characters, and a short last group is filled with '='. For example,
// "Ma" gives "TWE=".
inline std::string Base64(std::string_view bytes)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size())
            v |= static_cast<unsigned char>(bytes[i + 2]);
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? alphabet[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? alphabet[v & 63] : '=';
    }
    return out;
}

inline std::string Unbase64(std::string_view text)
{
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned v = 0;
    int bits = 0;
    // Collects 6 bits per character and emits a byte whenever at least 8 bits are pending,
    // stopping at the first '='. For "TWE=", T and W give 'M', then E gives 'a'.
    for (char c : text) {
        if (c == '=')
            break;
        v = (v << 6) | static_cast<unsigned>(alphabet.find(c));
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((v >> bits) & 0xFF);
        }
    }
    return out;
}

inline std::string UrlDecode(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A '%' is decoded only with at least three characters after it. Otherwise the '%' is
        // copied as it is, and '+' turns into a space.
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += text[i] == '+' ? ' ' : text[i];
        }
    }
    return out;
}

inline std::string UrlEncode(std::string_view text)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        // Letters, digits and '-', '.' and '~' stay as they are, and a space becomes '+'. Every
        // other byte becomes %XX in uppercase, so "a b/" gives "a+b%2F".
        if (std::isalnum(c) || c == '-' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

// Encrypts the bytes as given with the N key and hex-encodes the result. YForm does the same with
// the Y key.
inline std::string NForm(std::string_view gbk)
{
    return Hex(Des(kKeyN, gbk, true));
}
inline std::string YForm(std::string_view gbk)
{
    return Hex(Des(kKeyY, gbk, true));
}
// The plain text of a Y-form.
inline std::string OpenY(std::string_view hex)
{
    // Reverses YForm: it unhexes the text, then decrypts and unpads it with the Y key.
    return Des(kKeyY, Unhex(hex), false);
}

} // namespace reference
