// The system name table, generations, and probes of this machine checked for shape.
#include "envcheck/SysInfo.h"

#include "platform/Paths.h"

#include <gtest/gtest.h>

using platform::OsVersion;

namespace {

// A 32-bit NT version with the given major, minor and product type, a workstation unless told
// otherwise; the other fields keep their defaults.
OsVersion Nt(std::uint32_t major, std::uint32_t minor, std::uint8_t productType = OsVersion::kWorkstation)
{
    OsVersion version;
    version.platform = OsVersion::Platform::WindowsNt;
    version.major = major;
    version.minor = minor;
    version.productType = productType;
    version.processorBits = 32;
    return version;
}

} // namespace

// Names return 1 for supported systems (XP, 2003, Vista, 7, 2008 and Linux) and 0 for known but
// unsupported ones. An NT version missing from the table returns -1, clears the name and has
// generation -1. Generation is 1 for NT 6.x and Linux and 0 for older systems. A 5.2 workstation
// is named XP only at 64 bits; at 32 bits it gets the 2003 name with a trailing ", ".
TEST(OsInfoTest, WindowsNameTableRowByRow)
{
    OsVersion win98;
    win98.platform = OsVersion::Platform::Windows9x;
    OsVersion other;
    OsVersion xp64 = Nt(5, 2);
    xp64.processorBits = 64;
    OsVersion r2 = Nt(5, 2, OsVersion::kServer);
    r2.serverR2 = true;
    OsVersion linux;
    linux.platform = OsVersion::Platform::Linux;
    linux.prettyName = "Debian GNU/Linux 12 (bookworm)";
    struct Case {
        OsVersion version;
        const char* name;
        int result;
        int generation;
    };
    const Case cases[] = {
        { win98, "Win98", 0, 0 },
        { Nt(6, 0), "WinVista", 1, 1 },
        { Nt(6, 0, OsVersion::kServer), "MinServer2008", 1, 1 },
        { Nt(6, 1), "Win7", 1, 1 },
        { Nt(6, 1, OsVersion::kDomainController), "WinServer2008", 1, 1 },
        { Nt(6, 2), "Win8", 0, 1 },
        { Nt(6, 2, OsVersion::kServer), "WinServer2012", 0, 1 },
        { r2, "WinServer2003", 1, 0 },
        { xp64, "WinXP", 1, 0 },
        { Nt(5, 2, OsVersion::kServer), "WinServer2003, ", 1, 0 },
        { Nt(5, 2), "WinServer2003, ", 1, 0 },
        { Nt(5, 1), "WinXP", 1, 0 },
        { Nt(5, 0), "Win2000", 0, 0 },
        { Nt(4, 0), "WinNT", 0, 0 },
        { Nt(3, 51), "WinNT", 0, 0 },
        { Nt(6, 3), "", -1, -1 },
        { Nt(5, 3), "", -1, -1 },
        { Nt(10, 0), "", -1, -1 },
        { other, "未知的操作系统", 0, 0 },
        { linux, "Debian GNU/Linux 12 (bookworm)", 1, 1 },
    };
    for (const Case& c : cases) {
        std::string name = "stale";
        EXPECT_EQ(CSysInfo::GetOsName(c.version, name), c.result) << c.name;
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(CSysInfo::GetWindowsGeneration(c.version), c.generation) << c.name;
    }
}

TEST(OsInfoTest, ALongNameIsCutAtACharacterBoundary)
{
    struct Case {
        std::string prettyName;
        std::string name;
    };
    // The Linux pretty name is kept to 127 bytes at most, and a UTF-8 character that would cross
    // that limit is dropped whole; 124 plain bytes leave three bytes of room.
    const std::string x124(124, 'x');
    const Case cases[] = {
        { x124 + "abcd", x124 + "abc" }, // plain text: 127 bytes kept
        { x124 + "ab" + "é", x124 + "ab" }, // the two-byte character would end at byte 128
        { x124 + "a" + "系统", x124 + "a" }, // a three-byte character from byte 126 on
        { x124 + "系统", x124 + "系" }, // a three-byte character ending at byte 127 stays whole
    };
    for (const Case& c : cases) {
        OsVersion linux;
        linux.platform = OsVersion::Platform::Linux;
        linux.prettyName = c.prettyName;
        std::string name;
        EXPECT_EQ(CSysInfo::GetOsName(linux, name), 1);
        EXPECT_EQ(name, c.name) << c.prettyName.size();
        EXPECT_LE(name.size(), 127u);
    }
}

// This machine must report a non-empty name and generation 1. A MAC address, when one is read, is
// 12 upper-case hex digits.
TEST(OsInfoTest, ThisMachineAnswersInTheRightShapes)
{
    CSysInfo info;
    std::string name;
    EXPECT_EQ(info.GetOsName(name), 1);
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(info.GetWindowsGeneration(), 1);
    EXPECT_TRUE(info.GetOsBits() == 32 || info.GetOsBits() == 64);
    std::string mac;
    if (info.GetMacAddress(mac) == 0) {
        EXPECT_TRUE(mac.size() == 12 && mac.find_first_not_of("0123456789ABCDEF") == std::string::npos)
            << mac;
    }
    // Called only to see that the probe returns; its value varies by machine and is not checked.
    info.GetVolumeSerial();
    std::array<std::uint16_t, 4> version {};
    // The test program's own version resource reads back as the project version; a missing file
    // returns 0.
    EXPECT_EQ(info.GetFileVersionQuad(platform::ProgramPath(), version), 1);
    EXPECT_EQ(version, platform::ProjectVersion());
    EXPECT_EQ(info.GetFileVersionQuad(platform::ProgramDir() + "/no-such-file", version), 0);
}
