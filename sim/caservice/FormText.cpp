// Form text decoding and encoding.
#include "FormText.h"

#include "crypto/Hex.h"
#include "crypto/UrlEncoding.h"

namespace caservice {

std::string DecodeFormValue(std::string_view text)
{
    return crypto::UrlDecode(text);
}

std::map<std::string, std::string> ParseForm(std::string_view text)
{
    std::map<std::string, std::string> pairs;
    // Pairs are split on "&". Empty segments, such as those left by "a=1&&b=2" or a trailing "&",
    // are skipped.
    while (!text.empty()) {
        std::size_t end = text.find('&');
        std::string_view pair = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (pair.empty())
            continue;
        // A pair without "=" maps its decoded name to an empty value: "flag" gives {flag: ""}.
        // Through operator[], a repeated name keeps its last value.
        std::size_t eq = pair.find('=');
        std::string name = DecodeFormValue(pair.substr(0, eq));
        pairs[name] = eq == std::string_view::npos ? std::string() : DecodeFormValue(pair.substr(eq + 1));
    }
    return pairs;
}

std::string EncodeFormValue(std::string_view text)
{
    // Each input byte becomes at most three output bytes, "%" and two hex digits, so this buffer
    // is always large enough. It is trimmed to the written length below.
    std::string out(text.size() * 3, '\0');
    char* to = out.data();
    for (unsigned char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'
            || c == '.' || c == '~') {
            *to++ = static_cast<char>(c);
        } else {
            *to++ = '%';
            *to++ = crypto::HexDigit(c >> 4);
            *to++ = crypto::HexDigit(c);
        }
    }
    // to has advanced by exactly one byte per kept character and three per encoded one, e.g. 5 for
    // "a b".
    out.resize(static_cast<std::size_t>(to - out.data()));
    return out;
}

} // namespace caservice
