// GUID registry form: round trip, case, malformed texts.
#include "platform/com/Guid.h"

#include <gtest/gtest.h>

namespace {

// The GUID is parsed by MakeGuid, printed with GuidToString and parsed again with ParseGuid, and
// all three must agree field by field and character by character.
TEST(Guid, RoundTripsTheRegistryForm)
{
    // constexpr makes MakeGuid run during compilation, so the fields checked below are fixed at
    // build time.
    constexpr com::Guid iid = com::MakeGuid("{5F3B35DF-C289-466A-8E16-8DC45AB139B5}");
    EXPECT_EQ(iid.data1, 0x5F3B35DFu);
    EXPECT_EQ(iid.data2, 0xC289u);
    EXPECT_EQ(iid.data3, 0x466Au);
    // data4 holds the last eight bytes: the two of the fourth group come first and the six of the
    // fifth group follow, so 8E is index 0 and B5 is index 7.
    EXPECT_EQ(iid.data4[0], 0x8E);
    EXPECT_EQ(iid.data4[7], 0xB5);
    EXPECT_EQ(com::GuidToString(iid), "{5F3B35DF-C289-466A-8E16-8DC45AB139B5}");
    // ParseGuid gives an optional-like result; comparing it with iid only holds when it is set and
    // equal.
    EXPECT_EQ(com::ParseGuid(com::GuidToString(iid)), iid);
}

// Hex digits are accepted in either case on input, but GuidToString always prints them upper case.
TEST(Guid, ParsesLowerCaseAndPrintsUpperCase)
{
    auto guid = com::ParseGuid("{00020400-0000-0000-c000-000000000046}");
    ASSERT_TRUE(guid);
    EXPECT_EQ(*guid, com::IID_IDispatch);
    EXPECT_EQ(com::GuidToString(*guid), "{00020400-0000-0000-C000-000000000046}");
}

TEST(Guid, RejectsMalformedTexts)
{
    // Each text breaks exactly one rule: it is empty, lacks braces, has a short last group, lacks
    // the closing brace, moves a digit across a hyphen, has a non-hex G, has text after the brace,
    // or has a space inside.
    for (const char* text : { "", "5F3B35DF-C289-466A-8E16-8DC45AB139B5",
             "{5F3B35DF-C289-466A-8E16-8DC45AB139B}", "{5F3B35DF-C289-466A-8E16-8DC45AB139B5",
             "{5F3B35DFC-289-466A-8E16-8DC45AB139B5}", "{5F3B35DG-C289-466A-8E16-8DC45AB139B5}",
             "{5F3B35DF-C289-466A-8E16-8DC45AB139B5}x", "{5F3B35DF-C289-466A-8E16-8DC45AB1 9B5}" })
        EXPECT_FALSE(com::ParseGuid(text)) << text;
}

} // namespace
