// The reg command: its operations in process, and the program run by several processes at once.
#include "platform/FileIo.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/Registry.h"
#include "platform/testsupport/Sandbox.h"
#include "platform/tools/RegCommand.h"

#include <gtest/gtest.h>

#include <sstream>
#include <thread>

using namespace platform;
using namespace platform::reg;

namespace {

// Exit code plus the captured output and error text of one command run.
struct RegResult {
    int code;
    std::string out;
    std::string err;
};

// Runs the command in this process on string streams. The input supplies answers to confirmation
// prompts and is empty by default.
RegResult Reg(const std::vector<std::string>& args, const std::string& input = "")
{
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    int code = RunRegCommand(args, in, out, err);
    return { code, out.str(), err.str() };
}

class RegToolTest : public ::testing::Test {
protected:
    // Each test runs on the in-memory registry, and TearDown switches back to the stored one for
    // the tests that follow.
    void SetUp() override { UseInMemoryRegistry(); }
    void TearDown() override { UseStoredRegistry(); }
};

} // namespace

TEST_F(RegToolTest, AddQueryAndDelete)
{
    struct Step {
        std::vector<std::string> args;
        std::string input;
        int code;
        std::string outContains; // empty: not checked
        std::string errContains;
    };
    const std::string notFound = "unable to find the specified registry key or value";
    // The steps run in order against one registry, so each depends on what the earlier ones left.
    // Root names work in short and long form, and commands, flags and value names ignore case.
    // DWORD data accepts hexadecimal and decimal and is printed as lowercase hexadecimal, so 17
    // shows as 0x11. A "no" answer keeps the old value, "yes" overwrites it, and /va removes every
    // value, the default included.
    const Step steps[] = {
        { { "add", "HKCU\\Software\\Test", "/v", "Name", "/d", "hello world" }, "", 0,
            "completed successfully", "" },
        { { "add", "HKEY_CURRENT_USER\\Software\\Test", "/ve", "/d", "dflt" }, "", 0, "", "" },
        { { "ADD", "hkcu\\Software\\Test", "/V", "Count", "/T", "REG_DWORD", "/D", "0x2A" }, "", 0, "", "" },
        { { "add", "HKCU\\Software\\Test", "/v", "Dec", "/t", "REG_DWORD", "/d", "17" }, "", 0, "", "" },
        { { "add", "HKCU\\Software\\Test\\Sub" }, "", 0, "", "" },
        { { "query", "HKCU\\Software\\Test", "/v", "Name" }, "", 0,
            "HKEY_CURRENT_USER\\Software\\Test\n    Name    REG_SZ    hello world\n", "" },
        { { "query", "HKCU\\Software\\Test", "/ve" }, "", 0, "    (Default)    REG_SZ    dflt\n", "" },
        { { "query", "HKCU\\Software\\Test", "/v", "count" }, "", 0, "    Count    REG_DWORD    0x2a\n", "" },
        { { "query", "HKCU\\Software\\Test", "/v", "Dec" }, "", 0, "    Dec    REG_DWORD    0x11\n", "" },
        { { "query", "HKCU\\Software\\Test" }, "", 0, "\nHKEY_CURRENT_USER\\Software\\Test\\Sub", "" },
        { { "query", "HKCU\\Software", "/s" }, "", 0, "End of search: 3 match(es) found.", "" },
        { { "query", "HKCU\\Software\\Test", "/v", "Missing" }, "", 1, "", notFound },
        { { "query", "HKCU\\Software\\Nope" }, "", 1, "", notFound },
        // Overwriting without /f asks first.
        { { "add", "HKCU\\Software\\Test", "/v", "Name", "/d", "other" }, "no\n", 1,
            "Value Name exists, overwrite", "" },
        { { "query", "HKCU\\Software\\Test", "/v", "Name" }, "", 0, "hello world", "" },
        { { "add", "HKCU\\Software\\Test", "/v", "Name", "/d", "other" }, "yes\n", 0, "completed", "" },
        { { "query", "HKCU\\Software\\Test", "/v", "Name" }, "", 0, "REG_SZ    other", "" },
        { { "delete", "HKCU\\Software\\Test", "/v", "Name", "/f" }, "", 0, "completed", "" },
        { { "delete", "HKCU\\Software\\Test", "/v", "Name", "/f" }, "", 1, "", notFound },
        { { "delete", "HKCU\\Software\\Test", "/va", "/f" }, "", 0, "completed", "" },
        { { "query", "HKCU\\Software\\Test", "/ve" }, "", 1, "", notFound },
        { { "delete", "HKCU\\Software\\Test" }, "n\n", 1, "Permanently delete the registry key", "" },
        { { "delete", "HKCU\\Software\\Test" }, "y\n", 0, "completed", "" },
        { { "query", "HKCU\\Software\\Test" }, "", 1, "", notFound },
        { { "delete", "HKCU\\Software\\Test", "/f" }, "", 1, "", notFound },
        // Bad command lines.
        { {}, "", 1, "", "Invalid syntax" },
        { { "query" }, "", 1, "", "Invalid syntax" },
        { { "query", "HKXX\\Software" }, "", 1, "", "Invalid syntax" },
        { { "frob", "HKCU\\Software" }, "", 1, "", "Invalid syntax" },
        { { "query", "HKCU\\Software", "/d", "x" }, "", 1, "", "Invalid syntax" },
        { { "add", "HKCU\\Software", "/v" }, "", 1, "", "Invalid syntax" },
        { { "add", "HKCU\\S", "/v", "n", "/t", "REG_DWORD", "/d", "12abc" }, "", 1, "", "Invalid syntax" },
        { { "add", "HKCU\\S", "/v", "n", "/t", "REG_BINARY", "/d", "00" }, "", 1, "",
            "Unsupported data type" },
        { { "add", "HKCU\\S\\" + std::string(256, 'k') }, "", 1, "", "Invalid key or value name" },
        { { "/?" }, "", 0, "reg query KEY", "" },
    };
    for (const Step& s : steps) {
        std::string command;
        // Rebuilds the command line so a failure names the step.
        for (const std::string& a : s.args)
            command += a + " ";
        SCOPED_TRACE(command);
        RegResult run = Reg(s.args, s.input);
        EXPECT_EQ(run.code, s.code) << run.out << run.err;
        // An empty expected text is found at position 0 of any output, which is how empty fields
        // skip their check.
        EXPECT_NE(run.out.find(s.outContains), std::string::npos) << run.out;
        EXPECT_NE(run.err.find(s.errContains), std::string::npos) << run.err;
    }
}

TEST_F(RegToolTest, ExportWritesTheSubtreeWithFullNames)
{
    testsupport::Sandbox sandbox;
    // The short HKCR form is accepted on add, while the export uses the long root name.
    ASSERT_EQ(Reg({ "add", "HKCR\\Morrow.TrGsMonitor.1\\CLSID", "/ve", "/d", "{X}" }).code, 0);
    ASSERT_EQ(
        Reg({ "add", "HKCR\\Morrow.TrGsMonitor.1", "/v", "Flags", "/t", "REG_DWORD", "/d", "1" }).code, 0);
    std::string file = sandbox.Path("out.reg");
    // The export writes a header line, then each key under its full long name followed by its
    // values, with subkeys after their parent.
    RegResult run = Reg({ "export", "HKEY_CLASSES_ROOT\\Morrow.TrGsMonitor.1", file });
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(ReadWholeFile(file).value_or(""),
        "VELMORA REGISTRY 1\n"
        "[HKEY_CLASSES_ROOT\\Morrow.TrGsMonitor.1]\n"
        "\"Flags\"=dword:00000001\n"
        "[HKEY_CLASSES_ROOT\\Morrow.TrGsMonitor.1\\CLSID]\n"
        "@=\"{X}\"\n");
    // An existing file prompts before being overwritten, and "no" gives code 1. /y skips the
    // prompt, and exporting a missing key fails.
    EXPECT_EQ(Reg({ "export", "HKCR\\Morrow.TrGsMonitor.1", file }, "no\n").code, 1);
    EXPECT_EQ(Reg({ "export", "HKCR\\Morrow.TrGsMonitor.1", file, "/y" }).code, 0);
    EXPECT_EQ(Reg({ "export", "HKCR\\Nope", file, "/y" }).code, 1);
}

TEST(RegProgramTest, ProcessesWritingAtOnceLoseNoUpdate)
{
    testsupport::Sandbox sandbox;
    // The stored registry is shared between processes, so each reg process must see and keep the
    // others' writes.
    UseStoredRegistry();
    // The reg program is expected beside the test program.
    const std::string reg = JoinPath(ProgramDir(), "reg");
    ASSERT_TRUE(FileExists(reg));
    constexpr int kProcesses = 6;
    constexpr int kWrites = 15;
    // Each writer adds its own values one call at a time; all writers run together.
    std::vector<std::thread> writers;
    std::vector<std::string> failures(kProcesses);
    // One thread per writer; each thread starts its 15 processes one after another, so up to six
    // run at the same time.
    for (int p = 1; p <= kProcesses; ++p)
        writers.emplace_back([&, p] {
            const std::string errors = sandbox.Path("errors" + std::to_string(p));
            for (int i = 1; i <= kWrites; ++i) {
                ChildProcess add;
                const std::string name = "p" + std::to_string(p) + "_" + std::to_string(i);
                // A write counts as failed if it does not start, exits with a non-zero code, or
                // writes anything to its error file. Each writer appends only to its own slot, so
                // the threads never share a string.
                if (!add.Start(reg,
                        { "add", "HKCU\\Software\\Race", "/v", name, "/t", "REG_DWORD", "/d",
                            std::to_string(i), "/f" },
                        { false, "/dev/null", errors })
                    || add.Wait() != 0 || ReadWholeFile(errors) != "")
                    failures[p - 1] += name + ": " + ReadWholeFile(errors).value_or("not started") + "\n";
            }
        });
    for (std::thread& writer : writers)
        writer.join();
    for (const std::string& failure : failures)
        EXPECT_EQ(failure, "");

    Key key;
    // All 6 × 15 = 90 values must exist with their own numbers; any update lost between processes
    // shows up as a missing value.
    ASSERT_EQ(Key::Open(Hive::CurrentUser, "Software\\Race", kRead, key), kSuccess);
    for (int p = 1; p <= kProcesses; ++p) {
        for (int i = 1; i <= kWrites; ++i) {
            std::uint32_t number = 0;
            EXPECT_EQ(key.QueryDword("p" + std::to_string(p) + "_" + std::to_string(i), number), kSuccess)
                << p << " " << i;
            EXPECT_EQ(number, static_cast<std::uint32_t>(i));
        }
    }

    // The program's exit codes and its view of what this process wrote.
    const ProcessStreams quiet { false, "/dev/null", "/dev/null" };
    // With both streams discarded, only the exit codes are checked: 0 for a value that exists, 1
    // for a missing key.
    ChildProcess found;
    ASSERT_TRUE(found.Start(reg, { "query", "HKCU\\Software\\Race", "/v", "p1_1" }, quiet));
    EXPECT_EQ(found.Wait(), 0);
    ChildProcess missing;
    ASSERT_TRUE(missing.Start(reg, { "query", "HKCU\\Software\\Nope" }, quiet));
    EXPECT_EQ(missing.Wait(), 1);
}
