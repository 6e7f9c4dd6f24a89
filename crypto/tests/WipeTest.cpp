// Wipe zeroes the bytes it is given and empties texts.
#include "crypto/Wipe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace crypto {
namespace {

TEST(WipeTest, ZeroesExactlyTheGivenBytes)
{
    std::array<unsigned char, 32> buffer;
    buffer.fill(0xA5);
    // Only bytes 4 to 23 are wiped; the four bytes before and the eight after must still hold
    // 0xA5.
    Wipe(buffer.data() + 4, 20);
    EXPECT_TRUE(std::all_of(buffer.begin(), buffer.begin() + 4, [](unsigned char c) { return c == 0xA5; }));
    EXPECT_TRUE(std::all_of(buffer.begin() + 4, buffer.begin() + 24, [](unsigned char c) { return c == 0; }));
    EXPECT_TRUE(std::all_of(buffer.begin() + 24, buffer.end(), [](unsigned char c) { return c == 0xA5; }));
    // A null pointer with a length of zero must be accepted.
    Wipe(nullptr, 0);
}

TEST(WipeTest, TextIsZeroedThenEmptied)
{
    std::string secret(200, 'p'); // long enough to live on the heap, where the bytes stay after clear()
    const char* bytes = secret.data();
    Wipe(secret);
    EXPECT_TRUE(secret.empty());
    EXPECT_EQ(secret.data(), bytes) << "the buffer is kept, so its old bytes can be checked";
    // All 200 old bytes must be zero, not only the size reported as empty.
    EXPECT_TRUE(std::all_of(bytes, bytes + 200, [](char c) { return c == '\0'; }));
    std::string empty;
    Wipe(empty);
    EXPECT_TRUE(empty.empty());
}

TEST(WipeTest, WhatATextHeldBeforeItShrankIsZeroedToo)
{
    std::string secret(200, 'p');
    const char* bytes = secret.data();
    // After resize(10) the size is 10, but the same buffer still holds 'p' beyond it, and the
    // checks below require those 200 bytes zeroed as well.
    secret.resize(10);
    Wipe(secret);
    EXPECT_EQ(secret.data(), bytes);
    EXPECT_TRUE(std::all_of(bytes, bytes + 200, [](char c) { return c == '\0'; }));
}

TEST(WipeTest, WipeOnExitWipesEveryNamedTextOnEveryPath)
{
    std::string first(100, 'a');
    std::string second(100, 'b');
    const char* bytes[] = { first.data(), second.data() };
    auto leaveEarly = [&](bool early) {
        // Both texts are wiped when the lambda returns by either path; with early true the write
        // to first[0] never happens.
        const WipeOnExit wipe { first, second };
        if (early)
            return 1;
        first[0] = 'z';
        return 0;
    };
    for (const bool early : { true, false }) {
        // The pointers in `bytes` were taken once, so each round relies on the refill reusing the
        // same buffers.
        first.assign(100, 'a');
        second.assign(100, 'b');
        EXPECT_EQ(leaveEarly(early), early ? 1 : 0);
        EXPECT_TRUE(first.empty() && second.empty());
        for (const char* text : bytes)
            EXPECT_TRUE(std::all_of(text, text + 100, [](char c) { return c == '\0'; }));
    }
}

TEST(WipeTest, JoinedSecretIsSizedOnce)
{
    // The empty last part adds nothing, so the result ends with "&random="; an empty list gives an
    // empty text.
    const std::string joined = JoinedSecret({ "password=", std::string(100, 'p'), "&random=", "" });
    EXPECT_EQ(joined, "password=" + std::string(100, 'p') + "&random=");
    EXPECT_EQ(JoinedSecret({}), "");
}

} // namespace
} // namespace crypto
