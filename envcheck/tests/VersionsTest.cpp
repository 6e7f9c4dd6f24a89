// Version parsing and comparison.
#include "envcheck/SysInfo.h"

#include <gtest/gtest.h>

TEST(VersionsTest, ParseTakesFourDottedNumbers)
{
    struct Case {
        const char* text;
        int result;
        VersionQuad parts;
    };
    // Up to four dot-separated parts are read and missing ones are 0. Parts after the fourth are
    // ignored, and a part that does not start with a digit, such as "x" or "v1", reads as 0. Text
    // with no number at all returns -1 and sets all four parts to zero.
    const Case cases[] = {
        { "1.2.3.4", 0, { 1, 2, 3, 4 } },
        { "1.1.10", 0, { 1, 1, 10, 0 } },
        { "2", 0, { 2, 0, 0, 0 } },
        { "1.2.3.4.5", 0, { 1, 2, 3, 4 } },
        { " 3.x.7", 0, { 3, 0, 7, 0 } },
        { "v1.5", 0, { 0, 5, 0, 0 } },
        { "", -1, { 0, 0, 0, 0 } },
        { "abc", -1, { 0, 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        VersionQuad parts { 9, 9, 9, 9 };
        EXPECT_EQ(CSysInfo::ParseVersion(c.text, parts), c.result) << c.text;
        EXPECT_EQ(parts, c.parts) << c.text;
    }
}

TEST(VersionsTest, CompareSaysWhenTheOfferIsNewer)
{
    struct Case {
        const char* current;
        const char* offered;
        int result;
    };
    // The result is 1 only when the offer is newer, and 0 when it is equal or older. Parts compare
    // as numbers, so 10 beats 4, and only the first four parts count. Either side failing to parse
    // gives -1.
    const Case cases[] = {
        { "1.1.4", "1.1.10", 1 },
        { "2.0", "1.9.9", 0 },
        { "1.1.4", "1.1.4", 0 },
        { "1.2.3.4.1", "1.2.3.4.9", 0 },
        { "1.0.0.1", "1.0.0.2", 1 },
        { "", "1.0", -1 },
        { "1.0", "", -1 },
        { "1.0", "latest", -1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSysInfo::CompareVersions(c.current, c.offered), c.result)
            << c.current << " vs " << c.offered;
}
