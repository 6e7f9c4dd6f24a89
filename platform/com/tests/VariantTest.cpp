// VARIANT subset: typed access and automation conversions.
#include "platform/com/Variant.h"

#include <gtest/gtest.h>

namespace {

using com::Variant;
using com::VarType;

TEST(Variant, HoldsOneTypeAndAnswersDefaultsForOthers)
{
    Variant text(com::Bstr(u"税号"));
    EXPECT_EQ(text.Type(), VarType::BSTR);
    EXPECT_EQ(text.Text(), u"税号");
    // Typed access never converts: an accessor for another type returns that type's default, so a
    // BSTR gives 0 from I4 and an I4 gives empty text.
    EXPECT_EQ(text.I4(), 0);
    EXPECT_EQ(Variant().Type(), VarType::EMPTY);
    EXPECT_EQ(Variant(std::int16_t(-3)).I2(), -3);
    EXPECT_EQ(Variant(std::int32_t(70000)).I4(), 70000);
    EXPECT_TRUE(Variant::FromBool(true).Bool());
    EXPECT_TRUE(Variant(std::int32_t(1)).Text().empty());
}

// One row holds an input, a target type, the expected HRESULT and the expected value; the value is
// checked only when the HRESULT is S_OK.
struct Conversion {
    Variant in;
    VarType to;
    com::HRESULT hr;
    Variant out;
};

TEST(Variant, ConvertsAsAutomationDoes)
{
    // Surrounding spaces and a leading plus are accepted; INT32_MIN is written as -2147483647 - 1
    // because 2147483648 does not fit an int literal. Values just out of range overflow, while an
    // overlong digit string, trailing letters, empty text and a fullwidth digit are all type
    // mismatches. Booleans follow automation: true becomes -1 and false becomes "False", while
    // EMPTY becomes 0 or an empty BSTR.
    const Conversion cases[] = {
        { Variant(com::Bstr(u" 42 ")), VarType::I4, com::S_OK, Variant(std::int32_t(42)) },
        { Variant(com::Bstr(u"-2147483648")), VarType::I4, com::S_OK,
            Variant(std::int32_t(-2147483647 - 1)) },
        { Variant(com::Bstr(u"+7")), VarType::I2, com::S_OK, Variant(std::int16_t(7)) },
        { Variant(com::Bstr(u"2147483648")), VarType::I4, com::DISP_E_OVERFLOW, Variant() },
        { Variant(com::Bstr(u"40000")), VarType::I2, com::DISP_E_OVERFLOW, Variant() },
        { Variant(com::Bstr(u"99999999999999999999999")), VarType::I4, com::DISP_E_TYPEMISMATCH, Variant() },
        { Variant(com::Bstr(u"12a")), VarType::I4, com::DISP_E_TYPEMISMATCH, Variant() },
        { Variant(com::Bstr(u"")), VarType::I4, com::DISP_E_TYPEMISMATCH, Variant() },
        { Variant(com::Bstr(u"１")), VarType::I4, com::DISP_E_TYPEMISMATCH, Variant() },
        { Variant(com::Bstr(u"TRUE")), VarType::BOOL, com::S_OK, Variant::FromBool(true) },
        { Variant(com::Bstr(u"0")), VarType::BOOL, com::S_OK, Variant::FromBool(false) },
        { Variant::FromBool(true), VarType::I4, com::S_OK, Variant(std::int32_t(-1)) },
        { Variant::FromBool(false), VarType::BSTR, com::S_OK, Variant(com::Bstr(u"False")) },
        { Variant(std::int32_t(-5)), VarType::BSTR, com::S_OK, Variant(com::Bstr(u"-5")) },
        { Variant(std::int32_t(70000)), VarType::I2, com::DISP_E_OVERFLOW, Variant() },
        { Variant(), VarType::I4, com::S_OK, Variant(std::int32_t(0)) },
        { Variant(), VarType::BSTR, com::S_OK, Variant(com::Bstr()) },
    };
    for (const Conversion& c : cases) {
        Variant out;
        // The target type is streamed as a number, so a failing row can be found.
        EXPECT_EQ(com::ChangeType(c.in, c.to, out), c.hr) << static_cast<int>(c.to);
        if (c.hr == com::S_OK) {
            EXPECT_EQ(out, c.out);
        }
    }
}

} // namespace
