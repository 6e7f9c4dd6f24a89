// Safety options: supported bits, enabling within the mask, refusals.
#include "platform/com/ObjectSafety.h"

#include <gtest/gtest.h>

namespace {

using namespace com;

TEST(SafetyOptions, StartsWithNothingEnabledAndChangesOnlyMaskedBits)
{
    SafetyOptions options;
    // Both outputs are preset to 99, which proves that Get writes them.
    std::uint32_t supported = 99;
    std::uint32_t enabled = 99;
    ASSERT_EQ(options.Get(true, &supported, &enabled), S_OK);
    EXPECT_EQ(supported, 3u);
    EXPECT_EQ(enabled, 0u);

    // Set takes a mask and then the bits to enable; only the masked bits change, so enabling 3
    // under the CALLER mask enables CALLER alone.
    EXPECT_EQ(options.Set(true, INTERFACESAFE_FOR_UNTRUSTED_CALLER, 3), S_OK);
    options.Get(true, &supported, &enabled);
    EXPECT_EQ(enabled, INTERFACESAFE_FOR_UNTRUSTED_CALLER);
    // The mask 3 covers CALLER too, so CALLER is cleared while DATA is set.
    EXPECT_EQ(options.Set(true, 3, INTERFACESAFE_FOR_UNTRUSTED_DATA), S_OK);
    options.Get(true, &supported, &enabled);
    EXPECT_EQ(enabled, INTERFACESAFE_FOR_UNTRUSTED_DATA);
}

TEST(SafetyOptions, RefusesForeignBitsInterfacesAndNullOutputs)
{
    SafetyOptions options;
    // Any bit outside the supported ones fails the call, even when it is mixed with valid bits,
    // and leaves the enabled bits unchanged at 0.
    EXPECT_EQ(options.Set(true, 4, 4), E_FAIL);
    EXPECT_EQ(options.Set(true, 3 | 8, 3), E_FAIL);
    std::uint32_t supported = 99;
    std::uint32_t enabled = 99;
    options.Get(true, &supported, &enabled);
    EXPECT_EQ(enabled, 0u);

    // The false argument makes Get report E_NOINTERFACE, and Get still zeroes both outputs.
    EXPECT_EQ(options.Get(false, &supported, &enabled), E_NOINTERFACE);
    EXPECT_EQ(supported, 0u);
    EXPECT_EQ(enabled, 0u);
    EXPECT_EQ(options.Set(false, 1, 1), E_NOINTERFACE);
    // A null output pointer is refused with E_POINTER.
    EXPECT_EQ(options.Get(true, nullptr, &enabled), E_POINTER);
    EXPECT_EQ(options.Get(true, &supported, nullptr), E_POINTER);
}

} // namespace
