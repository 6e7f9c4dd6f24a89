// Text conversions on iconv, and byte-width helpers.
#include "Text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <limits>

namespace platform {
namespace {

// Converts with iconv; an invalid sequence is replaced by '?' so that nothing is silently dropped.
std::string Convert(
    const char* to, const char* from, std::string_view in, std::size_t unit, std::string_view mark)
{
    // Returns an empty string when iconv cannot open this pair of encodings, the same result as
    // for empty input.
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    std::string out;
    // Starting room is twice the input plus 16 bytes; when iconv reports E2BIG the buffer doubles
    // and the loop resumes where it stopped.
    out.resize(in.size() * 2 + 16);
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    std::size_t done = 0;
    while (srcLeft > 0) {
        // dst is recomputed on each pass because a resize can move the buffer.
        char* dst = out.data() + done;
        std::size_t dstLeft = out.size() - done;
        std::size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        // done counts the bytes written so far, worked out from the room iconv left unused.
        done = out.size() - dstLeft;
        // Success means all input was consumed; any other result is an error handled below.
        if (rc != static_cast<std::size_t>(-1))
            break;
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
        } else {
            // EILSEQ or EINVAL: skip one input unit and mark it.
            std::size_t skip = std::min(unit, srcLeft);
            // Skips unit bytes: 1 for UTF-8 or GB18030 input, 2 for one UTF-16 code unit. The min
            // keeps the skip within the remaining input.
            src += skip;
            srcLeft -= skip;
            // Grows the buffer if the mark would not fit after the output written so far.
            if (out.size() - done < mark.size())
                out.resize(out.size() * 2);
            std::memcpy(out.data() + done, mark.data(), mark.size());
            done += mark.size();
        }
    }
    iconv_close(cd);
    // Drops the unused tail of the buffer.
    out.resize(done);
    return out;
}

// ASCII reads the same in UTF-8 and GB18030: such text needs no converter.
bool IsAscii(std::string_view text)
{
    // Any byte with the top bit set sends the whole text through iconv.
    return std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
}

} // namespace

std::string Utf8ToGbk(std::string_view utf8)
{
    // Pure ASCII is copied as is; otherwise GB18030 is the target and input that cannot be
    // converted becomes '?'.
    return IsAscii(utf8) ? std::string(utf8) : Convert("GB18030", "UTF-8", utf8, 1, "?");
}

std::string GbkToUtf8(std::string_view gbk)
{
    return IsAscii(gbk) ? std::string(gbk) : Convert("UTF-8", "GB18030", gbk, 1, "?");
}

std::u16string Utf8ToUtf16(std::string_view utf8)
{
    // The mark is '?' as one little-endian UTF-16 unit, so the byte count stays even.
    std::string bytes = Convert("UTF-16LE", "UTF-8", utf8, 1, std::string_view("?\0", 2));
    std::u16string out(bytes.size() / 2, u'\0');
    // Rebuilds each char16_t from its low and high byte; e.g. bytes 0x41 0x00 give u'A'.
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char16_t>(
            static_cast<unsigned char>(bytes[2 * i]) | (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16)
{
    // Lays each unit out as low byte then high byte, matching UTF-16LE whatever the machine's byte
    // order.
    std::string bytes(utf16.size() * 2, '\0');
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        bytes[2 * i] = static_cast<char>(utf16[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(utf16[i] >> 8);
    }
    // unit is 2, so each skipped invalid sequence loses one whole 2-byte code unit per '?'.
    return Convert("UTF-8", "UTF-16LE", bytes, 2, "?");
}

// Converting UTF-8 to UTF-8 makes iconv check every sequence; bad bytes are skipped one at a time,
// each giving a '?'.
std::string ValidUtf8(std::string_view text)
{
    // Never more bytes out than in: the buffer is never moved, so no partial copy is left behind.
    return IsAscii(text) ? std::string(text) : Convert("UTF-8", "UTF-8", text, 1, "?");
}

std::string_view CutToByteWidth(std::string_view utf8, std::size_t maxBytes)
{
    // Text that already fits is returned whole.
    if (utf8.size() <= maxBytes)
        return utf8;
    // Index maxBytes is the first byte that would be cut off; if it is not a continuation byte
    // (10xxxxxx), the cut is already clean. Example: bytes 61 C3 A9 with maxBytes 2: byte 2 is A9,
    // a continuation, so end steps to 1 and one byte remains.
    std::size_t end = maxBytes;
    // Step back over continuation bytes to the start of the character that would be split.
    while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
        --end;
    // The result views the caller's text and is valid only as long as that text is.
    return utf8.substr(0, end);
}

void CopyToField(char* field, std::size_t capacity, std::string_view utf8)
{
    // With no field or no room at all, nothing is written, not even a terminator.
    if (field == nullptr || capacity == 0)
        return;
    // One byte is held back for the terminator; e.g. capacity 4 leaves 3 text bytes, and capacity
    // 1 gives an empty string.
    std::string_view cut = CutToByteWidth(utf8, capacity - 1);
    std::memcpy(field, cut.data(), cut.size());
    field[cut.size()] = '\0';
}

long long ParseLeadingInteger(std::string_view text)
{
    std::size_t i = 0;
    // Blanks are space and tab through carriage return (tab, newline, vertical tab, form feed,
    // CR).
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    // At most one sign is taken; a sign with no digits after it gives 0.
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    // Above this value one more digit would overflow, so the loop saturates instead.
    constexpr long long kLimit = std::numeric_limits<long long>::max() / 10;
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (value > kLimit)
            return negative ? std::numeric_limits<long long>::min() : std::numeric_limits<long long>::max();
        value = value * 10 + (text[i] - '0');
    }
    // Text without leading digits leaves value at 0, so it parses as 0.
    return negative ? -value : value;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    // Sizes are compared first, which also keeps std::equal's three-iterator form within b. Only
    // A-Z are folded; all other bytes must match exactly.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return (x >= 'A' && x <= 'Z' ? x + 32 : x) == (y >= 'A' && y <= 'Z' ? y + 32 : y);
    });
}

std::string ToLowerAscii(std::string_view text)
{
    // Only ASCII letters change; bytes of multibyte characters are left intact.
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    return out;
}

std::string_view TrimSpaces(std::string_view text)
{
    const char* ws = " \t\r\n";
    // Whitespace here is only space, tab, CR and LF.
    std::size_t b = text.find_first_not_of(ws);
    // Empty or all-whitespace text gives an empty view.
    if (b == std::string_view::npos)
        return {};
    std::size_t e = text.find_last_not_of(ws);
    // The result views the input, so it must not outlive it.
    return text.substr(b, e - b + 1);
}

} // namespace platform
