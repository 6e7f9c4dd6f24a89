// Amounts in capital numerals and the reading of paid amounts.
#include "voucher/AmountInWords.h"
#include "voucher/FixedField.h"

#include <gtest/gtest.h>

#include <memory>

namespace voucher {
namespace {

// The expected texts show one 零 for each skipped digit (1005 gives 壹仟零零伍元), a zero integer part
// leaving only 元, and 99.999 coming out as 壹佰元, so the sum is taken to whole cents before it is
// written.
TEST(AmountInWords, WritesTheTotalInCapitalNumerals)
{
    const struct {
        double sum;
        const char* words;
    } cases[] = {
        { 12.30, "壹拾贰元叁角" },
        { 100000.00, "壹拾万元" },
        { 1005.00, "壹仟零零伍元" },
        { 12.05, "壹拾贰元零角伍分" },
        { 0.00, "元" },
        { 0.05, "元零角伍分" },
        { 0.5, "元伍角" },
        { 10010.00, "壹万零零壹拾元" },
        { 200000000.00, "贰亿元" },
        { 300070000.10, "叁亿零零零柒万元壹角" },
        { 100010000.00, "壹亿零零零壹万元" },
        { 4000300.00, "肆佰万零叁佰元" },
        { 99.999, "壹佰元" },
        { -12.30, "负壹拾贰元叁角" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sum);
        EXPECT_EQ(AmountInWords(c.sum).value_or("<none>"), c.words);
    }
}

TEST(AmountInWords, LeavesTotalsLongerThanSixteenCharactersUnwritten)
{
    // Written with two decimals, 1e13 is 17 characters, one over the limit of 16, so no text comes
    // back.
    EXPECT_FALSE(AmountInWords(10000000000000.00)); // "10000000000000.00", 17 characters
    EXPECT_FALSE(AmountInWords(-1000000000000.00));
    // An infinite sum also gives no text.
    EXPECT_FALSE(AmountInWords(1.0 / 0.0));
    // 9999999999999.49 written with two decimals is exactly 16 characters, the longest length that
    // is still written.
    EXPECT_TRUE(AmountInWords(9999999999999.99 - 0.5)); // 16 characters
}

// ReadAmount skips leading spaces, takes a sign and an exponent, and stops at trailing text. Empty
// or unreadable text reads as 0.
TEST(AmountInWords, ReadsPaidAmountsAsDecimalNumbers)
{
    const struct {
        const char* text;
        double value;
    } cases[] = {
        { "12.30", 12.30 },
        { " 7", 7 },
        { "+3.5", 3.5 },
        { "-2.25", -2.25 },
        { "1.5元", 1.5 },
        { "", 0 },
        { "abc", 0 },
        { "1e2", 100 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(ReadAmount(c.text), c.value);
    }

    auto table = std::make_unique<VoucherTable>();
    const char* paid[] = { "12.30", "0.05", "x", "987.65" };
    table->count = 4;
    for (int i = 0; i < 4; ++i)
        SetField(table->records[i].SJJE, paid[i]);
    // Record 4 lies past the count of 4, so TotalPaid skips it. The sum 12.30 + 0.05 + 0 + 987.65
    // = 1000.00 takes "x" as 0.
    SetField(table->records[4].SJJE, "1000"); // beyond the count
    EXPECT_NEAR(TotalPaid(*table), 1000.00, 1e-9);
    EXPECT_EQ(AmountInWords(TotalPaid(*table)).value_or(""), "壹仟元");
}

} // namespace
} // namespace voucher
