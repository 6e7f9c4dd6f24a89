// Base64 coding by hand: strict alphabet, padding only at the end.
#include "Base64.h"

namespace cacontrol {
namespace {

// The index of each character is its 6-bit value, so kAlphabet[v] and ValueOf(kAlphabet[v]) agree
// for every v in 0..63.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Maps one alphabet character to its 6-bit value, or -1 for anything else; '=' and the skipped
// blanks are handled by DecodeBase64 before this is called.
int ValueOf(char c)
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

std::string EncodeBase64(std::string_view bytes)
{
    std::string out;
    // Every 3 input bytes, and a last partial group, become 4 characters: 5 bytes give (5 + 2) / 3
    // * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Testing i + 2 < size instead of i < size - 2 keeps the unsigned subtraction from wrapping
    // when the input is shorter than two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        unsigned v = (static_cast<unsigned char>(bytes[i]) << 16)
            | (static_cast<unsigned char>(bytes[i + 1]) << 8) | static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    // One leftover byte gives two characters and "==", two leftover bytes give three characters
    // and "=".
    if (std::size_t left = bytes.size() - i; left > 0) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (left == 2)
            v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += left == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::string> DecodeBase64(std::string_view text, std::size_t maxText)
{
    if (text.size() > maxText)
        return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    unsigned buffer = 0;
    int bits = 0;
    int digits = 0;
    int padding = 0;
    // Bytes come out as soon as 8 bits gather: for "TWE=" the bit count goes 6, then 12 (emit, 4
    // left), then 10 (emit, 2 left), so three digits give two bytes.
    for (char c : text) {
        if (c == '\r' || c == '\n' || c == ' ' || c == '\t')
            continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        int value = ValueOf(c);
        // Any alphabet character after an '=' fails, which keeps padding at the end.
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
    int last = digits % 4;
    // A group with only one digit holds fewer than 8 bits and yields no byte; with padding, digits
    // plus '=' must fill whole groups, as in "TWE=" (3 + 1).
    if (last == 1 || padding > 2 || (padding > 0 && (last + padding) % 4 != 0))
        return std::nullopt;
    return out;
}

} // namespace cacontrol
