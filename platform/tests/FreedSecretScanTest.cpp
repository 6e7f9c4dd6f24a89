// The scan of freed blocks: it sees an unwiped copy, not a wiped one, and not what an earlier block left
// behind.
#include "platform/testsupport/FreedSecretScan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

namespace {

constexpr const char* kSecret = "scan-marker-3f9a07c2d1e84b56";

constexpr std::size_t kBlock = 96;

// Keeps the optimiser from dropping a block that is written and freed unread.
void Keep(const void* block)
{
    asm volatile("" : : "r"(block) : "memory");
}

// Gives back a block holding the secret past the bytes that the allocator reuses for its own lists.
void FreeUnwiped()
{
    std::unique_ptr<char[]> block(new char[kBlock]);
    std::memcpy(block.get() + 48, kSecret, std::strlen(kSecret));
    Keep(block.get());
}

TEST(FreedSecretScanTest, CountsOnlyCopiesGivenBackUnwiped)
{
    struct Case {
        const char* name;
        std::function<void()> during; // runs while the scan lives
        int hits;
    };
    const Case cases[] = {
        { "a copy freed as it is", [] { Keep(std::make_unique<std::string>(kSecret)->data()); }, 1 },
        { "a copy wiped first",
            [] {
                std::string copy(kSecret);
                std::fill(copy.begin(), copy.end(), '\0');
                Keep(copy.data());
            },
            0 },
        { "a block freed unwiped", [] { FreeUnwiped(); }, 1 },
        { "a block of the same size, never written, after an unwiped one was freed before the scan",
            [] { Keep(std::unique_ptr<char[]>(new char[kBlock]).get()); }, 0 },
        { "a copy inside a larger block",
            [] {
                std::string text;
                text.reserve(128);
                text.append(40, 'x').append(kSecret).append(40, 'y');
                Keep(text.data());
            },
            1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An unwiped block goes back to the heap before every case.
        FreeUnwiped();
        int hits = 0;
        {
            platform::testsupport::FreedSecretScan scan(kSecret);
            c.during();
            hits = scan.Hits();
        }
        EXPECT_EQ(hits, c.hits);
    }
}

} // namespace
