// The pure parsers of the system probes, fed texts.
#include "platform/SystemProbeParsers.h"

#include <gtest/gtest.h>

using namespace platform;

// The cases pin the rules of OsReleasePrettyName: only the PRETTY_NAME key counts, double quotes
// allow backslash escapes, single quotes keep backslashes as written, surrounding blanks are
// trimmed, and a text without that key gives an empty name.
TEST(SystemProbeParsersTest, PrettyNameOfOsRelease)
{
    struct Case {
        const char* text;
        const char* name;
    };
    const Case cases[] = {
        { "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n",
            "Debian GNU/Linux 12 (bookworm)" },
        { "PRETTY_NAME='Single quoted \\ kept'\n", "Single quoted \\ kept" },
        { "PRETTY_NAME=\"Escaped \\\"quote\\\" and \\$dollar\"", "Escaped \"quote\" and $dollar" },
        { "PRETTY_NAME=Unquoted\n", "Unquoted" },
        { "  PRETTY_NAME=\"Indented\"  \n", "Indented" },
        { "NAME=Only a name\n", "" },
        { "", "" },
    };
    // The input text goes into the failure message because the cases carry no names of their own.
    for (const Case& c : cases)
        EXPECT_EQ(OsReleasePrettyName(c.text), c.name) << c.text;
}

// NumbersIn collects at most `most` runs of decimal digits and skips every other character; a run
// too big for 32 bits saturates at 0xFFFFFFFF instead of wrapping, so "99999999999.7" gives that
// maximum and then 7.
TEST(SystemProbeParsersTest, NumbersInATextAreSaturated)
{
    struct Case {
        const char* text;
        std::size_t most;
        std::vector<std::uint32_t> numbers;
    };
    // With most 2, "a1b22c333d4" stops at 1 and 22, and 333 and 4 are left out; a text with no
    // digits gives an empty list.
    const Case cases[] = {
        { "6.1.0-13-amd64", 3, { 6, 1, 0 } },
        { "a1b22c333d4", 2, { 1, 22 } },
        { "99999999999.7", 4, { 0xFFFFFFFFu, 7 } },
        { "no digits", 3, {} },
        { "", 3, {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumbersIn(c.text, c.most), c.numbers) << c.text;
}

// The table mixes block devices with pseudo, network, optical-disc and fuse-helper mounts; of
// these only the ext4, vfat and fuseblk mounts are expected back as drive roots.
TEST(SystemProbeParsersTest, DriveRootsOfAMountTable)
{
    const char* table = "sysfs /sys sysfs rw 0 0\n"
                        "proc /proc proc rw 0 0\n"
                        "/dev/sda2 /home ext4 rw 0 0\n"
                        "/dev/sda1 / ext4 rw 0 0\n"
                        "tmpfs /run tmpfs rw 0 0\n"
                        "/dev/sr0 /media/cdrom iso9660 ro 0 0\n"
                        "/dev/sr1 /media/dvd udf ro 0 0\n"
                        "/dev/sdb1 /media/USB\\040Disk vfat rw 0 0\n"
                        "/dev/sdc1 /mnt/win fuseblk rw 0 0\n"
                        "server:/x /mnt/nfs nfs4 rw 0 0\n"
                        "gvfsd-fuse /run/user/1000/gvfs fuse.gvfsd-fuse rw 0 0\n"
                        "cgroup2 /sys/fs/cgroup cgroup2 rw 0 0\n"
                        "/dev/sda2 /home ext4 rw 0 0\n"
                        "broken-line\n";
    // "/" comes first although the table lists "/home" before it, the repeated "/home" line
    // appears once, the one-field line is ignored, and "\040" in a mount point becomes a space.
    EXPECT_EQ(DriveRootsOfMountTable(table),
        (std::vector<std::string> { "/", "/home", "/media/USB Disk", "/mnt/win" }));
    // An empty table still gives the root alone.
    EXPECT_EQ(DriveRootsOfMountTable(""), std::vector<std::string> { "/" });
}

// Unlike the drive-root list, MountPointsOfTable keeps pseudo file systems such as /proc, decodes
// "\040" into a space, and skips blank lines and lines with a single field.
TEST(MountTableTest, MountPointsWithEscapes)
{
    const std::set<std::string> points = MountPointsOfTable(
        "/dev/sda1 / ext4 rw 0 0\nproc /proc proc rw 0 0\n/dev/sdb1 /media/My\\040Disk vfat rw 0 0\n\nbad\n");
    EXPECT_EQ(points, (std::set<std::string> { "/", "/proc", "/media/My Disk" }));
}

// For "2.36-9+deb12u3" the digit runs 2, 36, 9 and 12 fill the four parts and 3 is dropped; the
// epoch "1:" is skipped, a short version is padded with zeros, and 99999 saturates at 65535.
TEST(SystemProbeParsersTest, DebianVersionsAndPackageSearches)
{
    struct VersionCase {
        const char* text;
        std::optional<FileVersion> expected;
    };
    const VersionCase versions[] = {
        { "1:115.6.0esr-1~deb12u1", FileVersion { 115, 6, 0, 1 } },
        { "120.0.6099.224-1~deb12u1", FileVersion { 120, 0, 6099, 224 } },
        { "2.36-9+deb12u3\n", FileVersion { 2, 36, 9, 12 } },
        { "7", FileVersion { 7, 0, 0, 0 } },
        { "99999.1", FileVersion { 65535, 1, 0, 0 } },
        { "none", std::nullopt },
        { "", std::nullopt },
    };
    for (const VersionCase& c : versions)
        EXPECT_EQ(ParseDebianVersion(c.text), c.expected) << c.text;

    // PackageOfDpkgSearch takes the name before ": " on the first owner line: a ":amd64" suffix
    // stays, only the first of a comma-separated list is kept, and "diversion by" lines are passed
    // over.
    struct SearchCase {
        const char* output;
        const char* package;
    };
    const SearchCase searches[] = {
        { "dash: /bin/dash\n", "dash" },
        { "libc6:amd64: /lib/x86_64-linux-gnu/libc.so.6\n", "libc6:amd64" },
        { "firefox-esr, firefox-esr-l10n: /usr/lib/firefox-esr\n", "firefox-esr" },
        { "diversion by dash from: /bin/sh\ndiversion by dash to: /bin/sh.distrib\ndash: /bin/sh\n", "dash" },
        { "", "" },
    };
    for (const SearchCase& c : searches)
        EXPECT_EQ(PackageOfDpkgSearch(c.output), c.package) << c.output;
}
