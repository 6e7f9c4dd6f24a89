// System probes: the shapes of what this machine answers, and data fed to their choices.
#include "SystemTestSupport.h"

#include "platform/MountTable.h"
#include "platform/Paths.h"
#include "platform/SystemProbe.h"
#include "platform/SystemProbeParsers.h"
#include "platform/testsupport/Sandbox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

using namespace platform;
using namespace systemtest;

// ReadOsVersion reads os-release from the sandbox's system root: with no file the pretty name
// falls back to "Linux", usr/lib/os-release is used when it is the only one, and etc/os-release
// wins once both exist.
TEST(SystemProbeTest, OsVersionComesFromTheSystemRoot)
{
    testsupport::Sandbox sandbox;
    OsVersion bare = ReadOsVersion();
    EXPECT_EQ(bare.platform, OsVersion::Platform::Linux);
    EXPECT_EQ(bare.prettyName, "Linux") << "no os-release under the root";
    EXPECT_EQ(bare.kernelName, "Linux");
    // The kernel fields vary from machine to machine, so only their shape is checked.
    EXPECT_FALSE(bare.kernelRelease.empty());
    EXPECT_GT(bare.major, 0u);
    EXPECT_EQ(bare.processorBits, NativeBitness());
    EXPECT_EQ(bare.productType, OsVersion::kWorkstation);

    sandbox.WriteFile("sysroot/usr/lib/os-release", "PRETTY_NAME=\"Fallback OS\"\n");
    EXPECT_EQ(ReadOsVersion().prettyName, "Fallback OS");
    sandbox.WriteFile("sysroot/etc/os-release", "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n");
    EXPECT_EQ(ReadOsVersion().prettyName, "Debian GNU/Linux 12 (bookworm)");

    // A default.target link to multi-user.target turns the product type into a server; the link
    // target does not have to exist inside the sandbox.
    sandbox.MakeDir("sysroot/etc/systemd/system");
    std::filesystem::create_symlink(
        "/lib/systemd/system/multi-user.target", sandbox.Path("sysroot/etc/systemd/system/default.target"));
    EXPECT_EQ(ReadOsVersion().productType, OsVersion::kServer);
}

// Nothing is probed here; the test shows that the structure carries the NT fields (service pack,
// suite mask, R2 flag) and that a copy keeps them.
TEST(SystemProbeTest, WindowsVersionDataFitsTheStructure)
{
    OsVersion server2003;
    server2003.platform = OsVersion::Platform::WindowsNt;
    server2003.major = 5;
    server2003.minor = 2;
    server2003.build = 3790;
    server2003.servicePack = "Service Pack 2";
    server2003.servicePackMajor = 2;
    server2003.suiteMask = 0x0110;
    server2003.productType = OsVersion::kServer;
    server2003.serverR2 = true;
    server2003.processorBits = 32;
    OsVersion copy = server2003;
    EXPECT_EQ(copy.servicePack, "Service Pack 2");
    EXPECT_EQ(copy.suiteMask, 0x0110);
    EXPECT_TRUE(copy.serverR2);
}

// Each of the 64-bit machine names maps to 64, and every other name, the empty one included, maps
// to 32.
TEST(SystemProbeTest, BitnessOfMachineNames)
{
    struct Case {
        const char* machine;
        int bits;
    };
    const Case cases[] = { { "x86_64", 64 }, { "aarch64", 64 }, { "ia64", 64 }, { "riscv64", 64 },
        { "i686", 32 }, { "armv7l", 32 }, { "", 32 } };
    for (const Case& c : cases)
        EXPECT_EQ(BitsOfMachine(c.machine), c.bits) << c.machine;
    // The native value depends on the host running the tests, so only its range is checked.
    const int native = NativeBitness();
    EXPECT_TRUE(native == 32 || native == 64);
}

// FirstAdapterAddress takes the first adapter in list order that is not loopback and has a usable
// address; case 2 shows that loopback is skipped by its flag even with a real address, and case 3
// shows that empty, 20-byte and all-zero addresses are skipped.
TEST(SystemProbeTest, FirstAdapterAddressSkipsLoopbackAndEmptyAddresses)
{
    using Bytes = std::vector<std::uint8_t>;
    const Bytes eth0 { 0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E };
    const Bytes wlan { 0xF0, 0x0D, 0xBE, 0xEF, 0x00, 0x01 };
    struct Case {
        std::vector<AdapterInfo> adapters;
        std::optional<HardwareAddress> expected;
    };
    const Case cases[] = {
        { { { "lo", true, Bytes(6, 0) }, { "eth0", false, eth0 }, { "wlan0", false, wlan } },
            HardwareAddress { 0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E } },
        { { { "lo", true, eth0 }, { "wlan0", false, wlan } },
            HardwareAddress { 0xF0, 0x0D, 0xBE, 0xEF, 0x00, 0x01 } },
        { { { "tun0", false, {} }, { "ib0", false, Bytes(20, 1) }, { "dummy", false, Bytes(6, 0) } },
            std::nullopt },
        { {}, std::nullopt },
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(FirstAdapterAddress(cases[i].adapters), cases[i].expected) << "case " << i;

    // Real adapters differ per machine, so only the names are checked, and a found address must
    // not be all zero.
    for (const AdapterInfo& adapter : ListAdapters())
        EXPECT_FALSE(adapter.name.empty());
    if (std::optional<HardwareAddress> real = FirstAdapterAddress()) {
        EXPECT_NE(*real, HardwareAddress {});
    }
}

TEST(SystemProbeTest, VolumeSerialFreeSpaceAndMountPoints)
{
    testsupport::Sandbox sandbox;
    // "/" must have a serial and a missing path must have none; two paths on one volume give the
    // same serial.
    EXPECT_TRUE(VolumeSerial("/"));
    EXPECT_EQ(VolumeSerial(sandbox.Path("missing")), std::nullopt);
    EXPECT_EQ(VolumeSerial(sandbox.Path("tmp")), VolumeSerial(sandbox.Root())) << "one volume, one serial";

    // Free space must be reported for the sandbox's volume and nothing for a missing path.
    std::optional<std::uint64_t> free = FreeBytesAvailable(sandbox.Root());
    ASSERT_TRUE(free);
    EXPECT_GT(*free, 0u);
    EXPECT_EQ(FreeBytesAvailable(sandbox.Path("missing")), std::nullopt);

    EXPECT_EQ(MountPointOf("/"), "/");
    // A file under /proc maps to the /proc mount rather than to "/".
    EXPECT_EQ(MountPointOf("/proc/self/status"), "/proc");
    std::optional<std::string> sandboxMount = MountPointOf(sandbox.Path("tmp"));
    ASSERT_TRUE(sandboxMount);
    const std::string canonical = std::filesystem::canonical(sandbox.Path("tmp")).string();
    // The sandbox's mount point is not known in advance, so it only has to be a prefix of the
    // canonical path; any point other than "/" must be followed by a slash, so "/home" could not
    // match "/homework".
    EXPECT_EQ(canonical.rfind(*sandboxMount == "/" ? "/" : *sandboxMount + "/", 0), 0u) << *sandboxMount;
    EXPECT_EQ(MountPointOf(sandbox.Path("missing")), std::nullopt);
}

TEST(SystemProbeTest, DriveRootsOfThisMachine)
{
    {
        testsupport::Sandbox sandbox;
        // Inside a sandbox the single drive root is the sandbox's sysroot folder.
        EXPECT_EQ(DriveRoots(), std::vector<std::string> { sandbox.Path("sysroot") });
    }
    // With the system-root variable emptied the real machine is probed: the root comes first, no
    // root repeats, and each root is an existing directory that is also a current mount point.
    ScopedEnv noRoot("VELMORA_SYSROOT", "");
    const std::vector<std::string> roots = DriveRoots();
    ASSERT_FALSE(roots.empty());
    EXPECT_EQ(roots.front(), "/");
    std::set<std::string> unique(roots.begin(), roots.end());
    EXPECT_EQ(unique.size(), roots.size());
    const std::set<std::string> mountPoints = CurrentMountPoints();
    // The host must have /proc mounted for this check to pass.
    EXPECT_TRUE(mountPoints.contains("/proc"));
    for (const std::string& root : roots) {
        EXPECT_TRUE(DirExists(root)) << root;
        EXPECT_TRUE(mountPoints.contains(root)) << root;
    }
}

TEST(SystemProbeTest, FileVersionsOfOurProgramsAndOfPackagedFiles)
{
    testsupport::Sandbox sandbox;
    const FileVersion project = ProjectVersion();
    // The four parts joined with dots must equal the version string the build passes to the tests,
    // and the program and the helper both carry that version.
    EXPECT_EQ(std::to_string(project[0]) + "." + std::to_string(project[1]) + "." + std::to_string(project[2])
            + "." + std::to_string(project[3]),
        VELMORA_TEST_PROJECT_VERSION);
    EXPECT_EQ(ReadFileVersion(ProgramPath()), project);
    EXPECT_EQ(ReadFileVersion(HelperPath()), project);
    EXPECT_EQ(ReadFileVersion(sandbox.Path("missing")), std::nullopt);

    // Outside the program folder a file gets the version of the package that owns it.
    const std::string browser = sandbox.Path("opt/browser/chrome");
    // A copy of the helper placed outside the program folder loses the project version, so its
    // version has to come from the package that owns it.
    sandbox.MakeDir("opt/browser");
    std::filesystem::copy_file(HelperPath(), browser);
    const std::string bin = sandbox.MakeDir("bin");
    // The fake dpkg answers -S only for the browser path, printing an owner line, and fails
    // otherwise; the fake dpkg-query prints a version only when its third argument is that
    // package, and its "2:" epoch is dropped to give 120.0.6099.224.
    WriteScript(JoinPath(bin, "dpkg"),
        "[ \"$1\" = -S ] && [ \"$2\" = '" + browser
            + "' ] && echo \"fake-browser:amd64: $2\" && exit 0\n"
              "echo \"dpkg-query: no path found matching pattern $2\" >&2; exit 1");
    WriteScript(JoinPath(bin, "dpkg-query"),
        "[ \"$3\" = fake-browser:amd64 ] && printf '2:120.0.6099.224-1' && exit 0\nexit 1");
    {
        // PATH names only the fake tools, so the lookup must go through them; a file the fake dpkg
        // does not own has no version.
        ScopedEnv path("PATH", bin);
        EXPECT_EQ(ReadFileVersion(browser), (FileVersion { 120, 0, 6099, 224 }));
        sandbox.WriteFile("unowned", "data");
        EXPECT_EQ(ReadFileVersion(sandbox.Path("unowned")), std::nullopt);
    }
    {
        // With no dpkg on PATH there is no way to find an owning package.
        ScopedEnv path("PATH", sandbox.Path("empty"));
        EXPECT_EQ(ReadFileVersion(browser), std::nullopt) << "no dpkg: no version";
    }
    // On this machine a packaged shell has a version when dpkg is there.
    if (FileExists("/usr/bin/dpkg") && FileExists("/bin/sh")) {
        // This runs only when the host has dpkg and a shell.
        EXPECT_TRUE(ReadFileVersion("/bin/sh"));
    }
}
