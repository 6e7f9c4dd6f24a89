// Capital numerals with place units; zeros follow the rule of the printed voucher.
#include "AmountInWords.h"

#include "FixedField.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace voucher {
namespace {

constexpr std::array<std::string_view, 10> kNumerals
    = { "零", "壹", "贰", "叁", "肆", "伍", "陆", "柒", "捌", "玖" };
constexpr std::array<std::string_view, 13> kUnits
    = { "", "拾", "佰", "仟", "万", "拾", "佰", "仟", "亿", "拾", "佰", "仟", "" };
constexpr std::size_t kMaxFormatted = 16;

std::string_view Numeral(char digit)
{
    // Precondition: digit is '0' to '9'; any other character indexes outside kNumerals.
    return kNumerals[static_cast<std::size_t>(digit - '0')];
}

bool AllZero(std::string_view digits)
{
    // An empty view counts as all zero, so a check that runs past the last digit adds nothing.
    return digits.find_first_not_of('0') == std::string_view::npos;
}

} // namespace

double ReadAmount(std::string_view text)
{
    std::size_t i = text.find_first_not_of(" \t\n\v\f\r");
    if (i == std::string_view::npos)
        return 0;
    bool negative = false;
    // std::from_chars accepts neither leading blanks nor a '+', so both are skipped here; text
    // after the number is ignored, so "1.5 元" reads as 1.5.
    if (text[i] == '+' || text[i] == '-')
        negative = text[i++] == '-';
    double value = 0;
    const auto [end, error]
        = std::from_chars(text.data() + i, text.data() + text.size(), value, std::chars_format::general);
    if (error != std::errc())
        return 0;
    return negative ? -value : value;
}

double TotalPaid(const VoucherTable& table)
{
    double sum = 0;
    for (int i = 0; i < table.count; ++i)
        sum += ReadAmount(FieldText(table.records[i].SJJE));
    return sum;
}

std::optional<std::string> AmountInWords(double sum)
{
    if (!std::isfinite(sum))
        return std::nullopt;
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, sum, std::chars_format::fixed, 2);
    if (error != std::errc())
        return std::nullopt;
    std::string_view formatted(text, static_cast<std::size_t>(end - text));
    // At most 16 characters leaves at most 13 integer digits, so place never exceeds 12 and stays
    // within the 13 entries of kUnits.
    if (formatted.size() > kMaxFormatted)
        return std::nullopt;

    std::string words;
    if (formatted.front() == '-') {
        words = "负";
        formatted.remove_prefix(1);
    }
    // The integer digits; formatted always ends with '.' and two decimals here.
    const std::string_view digits = formatted.substr(0, formatted.size() - 3);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const std::size_t place = digits.size() - 1 - i;
        const char d = digits[i];
        if (d != '0') {
            words += Numeral(d);
            words += kUnits[place];
            continue;
        }
        // A zero is written only when a nonzero digit follows it before the group boundary:
        // "105.00" gives "壹佰零伍元", while "100.00" gives "壹佰元".
        const std::size_t following = place % 4;
        if (following != 0 && !AllZero(digits.substr(i + 1, following)))
            words += Numeral('0');
        // "万" closes a group of ten-thousands only when that group holds a digit (not "贰亿万").
        if (place == 4 && !AllZero(digits.substr(i < 3 ? 0 : i - 3, std::min<std::size_t>(i, 3))))
            words += "万";
        else if (place == 8)
            words += "亿";
    }
    words += "元";

    const char tenths = formatted[formatted.size() - 2];
    const char fen = formatted[formatted.size() - 1];
    // A nonzero fen makes the tenths appear even when they are zero, so 12.05 gives "壹拾贰元零角伍分";
    // two zero decimals add nothing after "元".
    if (fen != '0') {
        words += Numeral(tenths);
        words += "角";
        words += Numeral(fen);
        words += "分";
    } else if (tenths != '0') {
        words += Numeral(tenths);
        words += "角";
    }
    return words;
}

} // namespace voucher
