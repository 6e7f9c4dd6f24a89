// The control as a web page drives it: registered with comreg, called by name through comhost, against the
// control stand-in and a virtual key.
#include "browsercontrol/tests/MorrowFixture.h"

#include "platform/FileIo.h"
#include "platform/Registry.h"

#include <filesystem>

using platform::reg::Hive;
using platform::reg::Key;

// Every call goes through a separate comhost process, so each one creates a fresh object against
// the registered libMorrow.so.
class MorrowHostTest : public MorrowFixture {
protected:
    // Calls a method of the control by name; answers what comhost printed.
    std::string Call(const std::string& method, const std::vector<std::string>& arguments = {})
    {
        // comhost takes the ProgID, then the method name, then the method's arguments as texts.
        std::vector<std::string> all { "Morrow.TrGsMonitor.1", method };
        all.insert(all.end(), arguments.begin(), arguments.end());
        // comhost's exit status is ignored; the answer is whatever it printed, and an empty file
        // gives "".
        Run("comhost", all);
        std::string text = platform::ReadWholeFile(m_out).value_or("");
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        return text;
    }
    // What the object writes to the debugger arrives in comhost's error output.
    std::string Debugger() { return platform::ReadWholeFile(m_err).value_or(""); }

    // The result stays "<missing>" when the key cannot be opened. An empty name reads the key's
    // default value.
    static std::string Value(Hive hive, const std::string& key, const std::string& name = "")
    {
        Key opened;
        std::string value = "<missing>";
        if (Key::Open(hive, key, platform::reg::kRead, opened) == platform::reg::kSuccess)
            opened.QueryString(name, value);
        return value;
    }
};

TEST_F(MorrowHostTest, WithoutAKeyEveryMethodAnswers1001)
{
    EXPECT_EQ(Call("GetVersion"), "1001");
    // The debugger text shows that the control tried to connect to a key and failed.
    EXPECT_NE(Debugger().find("pUSBKey_ConnectFun error["), std::string::npos) << Debugger();
    EXPECT_EQ(Call("CheckUsbKey", { "x" }), "1");
    EXPECT_EQ(Call("GetCertInfoEX", { "91310000" }), "1001");
}

TEST_F(MorrowHostTest, WithAKeyTheCertificateIsUnlockedAndCallsReachTheControl)
{
    InsertNewKey();
    ZF_HANDLE handle = Connect();
    // The command after the write locks the certificate; the assertion's message records that
    // ReadFile answers 1018 while it is locked.
    ASSERT_EQ(WriteFile(handle, "SignCert", "certificate"), 0u);
    ASSERT_EQ(Command(handle, { 0x80, 0xFC, 0xA1, 0x01, 0x00 }), 0x9000u);
    std::string bytes;
    ASSERT_EQ(ReadFile(handle, "SignCert", bytes), 1018u) << "locked before the check";

    for (const char* argument : { "x", "", "callback()" })
        EXPECT_EQ(Call("CheckUsbKey", { argument }), "0") << argument;
    EXPECT_EQ(ReadFile(handle, "SignCert", bytes), 0u) << "unlocked by the check";

    // The answer is taken from the CA control directly, as the reference that Morrow's forwarded
    // answer must equal.
    Run("comhost", { "Control2.CAImpl2.1", "GetVersion" });
    const std::string direct = platform::ReadWholeFile(m_out).value_or("");
    ASSERT_FALSE(direct.empty());
    EXPECT_EQ(Call("GetVersion") + "\n", direct);
    // The lambda strips the direct answer's final character so it matches Call's trimmed output.
    // For an empty answer, substr still yields "".
    EXPECT_EQ(Call("GetCert", { "1", "99999999999999999" }), [&] {
        Run("comhost", { "Control2.CAImpl2.1", "GetCert", "1", "99999999999999999" });
        std::string text = platform::ReadWholeFile(m_out).value_or("");
        return text.substr(0, text.size() - 1);
    }());
}

TEST_F(MorrowHostTest, WithoutTeskerBesideIt)
{
    // The folder holds only libMorrow.so, so registering this copy points the CLSID at a library
    // that has no Tesker beside it.
    const std::string lonely = m_sandbox.MakeDir("lonely");
    std::filesystem::copy_file(Program("libMorrow.so"), lonely + "/libMorrow.so");
    ASSERT_EQ(Run("comreg", { "/s", lonely + "/libMorrow.so" }), 0);
    InsertNewKey();
    EXPECT_EQ(Call("GetVersion"), "1001");
    // The debugger must carry the message naming Tesker.dll with that error code, and the methods
    // then answer as if no key were present.
    EXPECT_NE(Debugger().find("加载Tesker.dll失败，error[0x0000007e]"), std::string::npos) << Debugger();
    EXPECT_EQ(Call("CheckUsbKey", { "x" }), "1");
}

TEST_F(MorrowHostTest, RegistryEntriesForTheMachineAndForTheUser)
{
    const std::string clsid = "{3F42A011-59A1-4667-B1B7-4B1BD19A1A04}";
    const std::string compReg = "CLSID\\{F89AEA6A-37EA-45F1-B6E0-27EF0844FE58}";
    struct Case {
        std::string key;
        std::string name;
        std::string value;
    };
    const Case cases[] = {
        { "AppID", "", "Morrow" },
        { "AppID\\Morrow.DLL", "AppID", "" },
        { compReg, "", "CompReg Class" },
        { compReg + "\\InprocServer32", "ThreadingModel", "Apartment" },
        { compReg + "\\TypeLib", "", "{324DFF1E-CA59-4983-A010-F169CF6532EF}" },
        { "Morrow.TrGsMonitor.1", "", "TrGsMonitor Class" },
        { "Morrow.TrGsMonitor.1\\CLSID", "", clsid },
        { "Morrow.TrGsMonitor\\CurVer", "", "Morrow.TrGsMonitor.1" },
        { "CLSID\\" + clsid + "\\ProgID", "", "Morrow.TrGsMonitor.1" },
        { "CLSID\\" + clsid + "\\VersionIndependentProgID", "", "Morrow.TrGsMonitor" },
        { "CLSID\\" + clsid + "\\InprocServer32", "", Program("libMorrow.so") },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Value(Hive::ClassesRoot, c.key, c.name), c.value) << c.key;
    // Only the existence of the Programmable key is checked, not any value under it.
    Key programmable;
    EXPECT_EQ(Key::Open(Hive::ClassesRoot, "CLSID\\" + clsid + "\\Programmable", platform::reg::kRead,
                  programmable),
        platform::reg::kSuccess);

    ASSERT_EQ(Run("comreg", { "/s", "/u", Program("libMorrow.so") }), 0);
    EXPECT_EQ(Value(Hive::ClassesRoot, "Morrow.TrGsMonitor.1"), "<missing>");
    EXPECT_EQ(Value(Hive::ClassesRoot, compReg), "<missing>");
    EXPECT_EQ(Value(Hive::ClassesRoot, "AppID\\Morrow.DLL", "AppID"), "<missing>");
    Key appId;
    EXPECT_EQ(Key::Open(Hive::ClassesRoot, "AppID", platform::reg::kRead, appId), platform::reg::kSuccess);

    // After /n /i:USER the entries appear under the current user's Software\Classes and not under
    // the machine's.
    ASSERT_EQ(Run("comreg", { "/s", "/n", "/i:USER", Program("libMorrow.so") }), 0);
    EXPECT_EQ(Value(Hive::CurrentUser, "Software\\Classes\\Morrow.TrGsMonitor.1\\CLSID"), clsid);
    EXPECT_EQ(Value(Hive::LocalMachine, "Software\\Classes\\Morrow.TrGsMonitor.1\\CLSID"), "<missing>");
    EXPECT_EQ(Value(Hive::CurrentUser, "Software\\Classes\\AppID", ""), "Morrow");
}
