// Registration, CLSIDFromProgID and CoCreateInstance against the fixture servers, with the stored
// registry inside a sandbox.
#include "fixtures/FixtureServer.h"

#include "platform/DynamicLibrary.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/com/Automation.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Creation.h"
#include "platform/com/Registration.h"
#include "platform/com/ServerExports.h"
#include "platform/com/ServerLibrary.h"
#include "platform/testsupport/Sandbox.h"

#include <gtest/gtest.h>

namespace {

using namespace com;
using platform::reg::Hive;
using platform::reg::Key;

// Tests registration through RunRegistration and creation through CLSIDFromProgID,
// CoCreateInstance and CreateByProgId against fixture libraries found in the program's directory.
// It checks the registry values written and removed, and the HRESULT each broken setup yields.
// Fixture builds the path libcomfixture_<name>.so, here for the "server", "refused" and "noentry"
// variants. Every test gets its own Sandbox through the fixture class.
std::string Fixture(const char* variant)
{
    return platform::JoinPath(platform::ProgramDir(), std::string("libcomfixture_") + variant + ".so");
}

// A failure to open the key or to read its default value gives "<missing>", which the tests
// compare against to show that a key is gone.
std::string DefaultValue(Hive hive, const std::string& subKey)
{
    Key key;
    std::string value;
    if (Key::Open(hive, subKey, platform::reg::kRead, key) != platform::reg::kSuccess
        || key.QueryString("", value) != platform::reg::kSuccess)
        return "<missing>";
    return value;
}

// Only DllRegisterServer or DllUnregisterServer runs, since callInstall defaults to false and
// callRegisterServer to true.
RegistrationRequest Plain(const std::string& path, bool unregister = false)
{
    RegistrationRequest request;
    request.path = path;
    request.unregister = unregister;
    return request;
}

class Creation : public ::testing::Test {
protected:
    // gtest builds a new fixture object for each test, so each test starts with a fresh sandbox.
    platform::testsupport::Sandbox sandbox;
};

TEST_F(Creation, RegisteredServerIsCreatedByProgIdAndCalledByName)
{
    RegistrationOutcome outcome = RunRegistration(Plain(Fixture("server")));
    ASSERT_EQ(outcome.stage, RegistrationStage::DONE) << outcome.detail;
    const std::string clsid = GuidToString(comfixture::CLSID_Echo);
    // The stored server path is the full fixture path, which RunRegistration passes on unchanged
    // because it contains a slash.
    EXPECT_EQ(DefaultValue(Hive::ClassesRoot, "CLSID\\" + clsid + "\\InprocServer32"), Fixture("server"));
    EXPECT_EQ(DefaultValue(Hive::ClassesRoot, "ComFixture.Echo\\CurVer"), comfixture::kEchoProgId);
    EXPECT_EQ(DefaultValue(
                  Hive::ClassesRoot, "TypeLib\\" + GuidToString(comfixture::LIBID_Echo) + "\\1.0\\0\\linux"),
        Fixture("server"));
    EXPECT_EQ(
        DefaultValue(Hive::ClassesRoot, "Interface\\" + GuidToString(comfixture::IID_IEcho) + "\\TypeLib"),
        GuidToString(comfixture::LIBID_Echo));

    CLSID found;
    ASSERT_EQ(CLSIDFromProgID(comfixture::kEchoProgId, found), S_OK);
    EXPECT_EQ(found, comfixture::CLSID_Echo);

    ASSERT_EQ(CoInitialize(), S_OK);
    ComPtr<comfixture::IEcho> echo;
    ASSERT_EQ(CoCreateInstance(found, nullptr, CLSCTX_ALL, comfixture::IID_IEcho, echo.ReceiveVoid()), S_OK);
    Variant result;
    // The name is matched without letter case, and the non-ASCII text must survive the UTF-16 Bstr
    // both into the call and back out of it.
    ASSERT_EQ(InvokeByName(*echo, u"echo", { Variant(Bstr(u"你好")) }, result), S_OK);
    EXPECT_EQ(result.Text(), u"echo:你好");
    EXPECT_EQ(InvokeByName(*echo, u"Missing", {}, result), DISP_E_UNKNOWNNAME);

    // The server answers truly whether it can go: not while the object lives.
    platform::DynamicLibrary sameServer;
    // The S_FALSE below shows that this load reaches the same module, and the same counters, as
    // the object CoCreateInstance made.
    ASSERT_TRUE(sameServer.Load(Fixture("server")));
    auto canUnload = sameServer.SymbolAs<DllCanUnloadNowFn>(kDllCanUnloadNow);
    EXPECT_EQ(canUnload(), S_FALSE);
    // Releasing the only reference drops the object count to zero, so the same entry now answers
    // S_OK.
    echo.Reset();
    EXPECT_EQ(canUnload(), S_OK);
    // The test's own load is dropped before CoFreeUnusedLibraries and CoUninitialize run.
    sameServer.Unload();
    CoFreeUnusedLibraries();
    CoUninitialize();

    // Unregistering must remove the ProgID, the CLSID key and the TypeLib version key, which the
    // checks below read.
    ASSERT_EQ(RunRegistration(Plain(Fixture("server"), true)).stage, RegistrationStage::DONE);
    EXPECT_EQ(CLSIDFromProgID(comfixture::kEchoProgId, found), CO_E_CLASSSTRING);
    EXPECT_EQ(DefaultValue(Hive::ClassesRoot, "CLSID\\" + clsid), "<missing>");
    EXPECT_EQ(DefaultValue(Hive::ClassesRoot, "TypeLib\\" + GuidToString(comfixture::LIBID_Echo) + "\\1.0"),
        "<missing>");
}

TEST_F(Creation, UserInstallWritesOnlyTheUsersClasses)
{
    // In field order: path, unregister false, callInstall true, callRegisterServer false, command
    // "USER". Only DllInstall runs, and the upper-case command checks that "user" is read without
    // case.
    RegistrationRequest request { Fixture("server"), false, true, false, u"USER" };
    ASSERT_EQ(RunRegistration(request).stage, RegistrationStage::DONE);
    const std::string progIdKey = std::string(comfixture::kEchoProgId) + "\\CLSID";
    EXPECT_EQ(DefaultValue(Hive::CurrentUser, "Software\\Classes\\" + progIdKey),
        GuidToString(comfixture::CLSID_Echo));
    // A user install leaves the machine-wide classes untouched.
    EXPECT_EQ(DefaultValue(Hive::LocalMachine, "Software\\Classes\\" + progIdKey), "<missing>");

    ComPtr<IDispatch> object;
    // The class is found and created from the user's entries alone.
    EXPECT_EQ(CreateByProgId(comfixture::kEchoProgId, IID_IDispatch, object.ReceiveVoid()), S_OK);
    object.Reset();

    request.unregister = true;
    ASSERT_EQ(RunRegistration(request).stage, RegistrationStage::DONE);
    EXPECT_EQ(DefaultValue(Hive::CurrentUser, "Software\\Classes\\" + progIdKey), "<missing>");
}

// One registry setup and the HRESULT that CLSIDFromProgID followed by CoCreateInstance must yield
// for it. Keys are written only for the optional values that are present.
struct FailureCase {
    const char* what;
    std::string progId;
    std::optional<std::string> clsidText; // value of <progId>\CLSID, nothing for an unknown ProgID
    std::optional<std::string> server; // InprocServer32 of that CLSID
    // The CLSCTX flags passed to CoCreateInstance.
    unsigned context;
    HRESULT expected;
};

TEST_F(Creation, FailuresAnswerTheirHResults)
{
    sandbox.WriteFile("broken/libbroken.so", "this is not a shared library");
    const std::string echoClsid = GuidToString(comfixture::CLSID_Echo);
    // Each case uses its own ProgID and CLSID. The missing file and the non-library file must both
    // give HResultFromWin32(126). The last case registers Echo with an in-process server only, so
    // asking for just a local server finds nothing registered.
    const FailureCase cases[] = {
        { "unregistered ProgID", "Nobody.Here.1", std::nullopt, std::nullopt, CLSCTX_ALL, CO_E_CLASSSTRING },
        { "malformed CLSID text", "Bad.Clsid.1", "{not-a-guid}", std::nullopt, CLSCTX_ALL, CO_E_CLASSSTRING },
        { "CLSID without server", "No.Server.1", "{11111111-2222-3333-4444-555555555555}", std::nullopt,
            CLSCTX_ALL, REGDB_E_CLASSNOTREG },
        { "missing library", "Missing.Lib.1", "{11111111-2222-3333-4444-555555555556}",
            sandbox.Path("nowhere/libgone.so"), CLSCTX_ALL, HResultFromWin32(126) },
        { "broken library", "Broken.Lib.1", "{11111111-2222-3333-4444-555555555557}",
            sandbox.Path("broken/libbroken.so"), CLSCTX_ALL, HResultFromWin32(126) },
        { "attach refused", "Refused.Lib.1", "{11111111-2222-3333-4444-555555555558}", Fixture("refused"),
            CLSCTX_ALL, HResultFromWin32(1114) },
        { "no DllGetClassObject", "NoEntry.Lib.1", "{11111111-2222-3333-4444-555555555559}",
            Fixture("noentry"), CLSCTX_ALL, CO_E_ERRORINDLL },
        { "class the server does not serve", "Other.Class.1", "{11111111-2222-3333-4444-55555555555A}",
            Fixture("server"), CLSCTX_ALL, CLASS_E_CLASSNOTAVAILABLE },
        { "only a local server asked for", "Local.Only.1", echoClsid, Fixture("server"), CLSCTX_LOCAL_SERVER,
            REGDB_E_CLASSNOTREG },
    };
    for (const FailureCase& c : cases) {
        if (c.clsidText) {
            Key key;
            ASSERT_EQ(Key::Create(Hive::ClassesRoot, c.progId + "\\CLSID", key), platform::reg::kSuccess);
            ASSERT_EQ(key.SetString("", *c.clsidText), platform::reg::kSuccess);
            if (c.server) {
                ASSERT_EQ(Key::Create(Hive::ClassesRoot, "CLSID\\" + *c.clsidText + "\\InprocServer32", key),
                    platform::reg::kSuccess);
                ASSERT_EQ(key.SetString("", *c.server), platform::reg::kSuccess);
            }
        }
        CLSID clsid;
        HRESULT hr = CLSIDFromProgID(c.progId, clsid);
        // The pointer starts non-null so the check below shows that a failed creation clears it.
        // When the ProgID lookup fails, no creation is tried and it is cleared here.
        void* object = reinterpret_cast<void*>(1);
        if (Succeeded(hr))
            hr = CoCreateInstance(clsid, nullptr, c.context, IID_IUnknown, &object);
        else
            object = nullptr;
        // Compared through HResultText so a mismatch shows both codes as text, together with the
        // case's description.
        EXPECT_EQ(HResultText(hr), HResultText(c.expected)) << c.what;
        EXPECT_EQ(object, nullptr) << c.what;
    }
    // The tool's path: a library that does not load, or lacks the entry.
    EXPECT_EQ(
        RunRegistration(Plain(sandbox.Path("broken/libbroken.so"))).stage, RegistrationStage::LOAD_FAILED);
    // The tool reports the same HResultFromWin32(1114) for the "refused" fixture as creation does.
    EXPECT_EQ(RunRegistration(Plain(Fixture("refused"))).hr, HResultFromWin32(1114));
    // Only DllInstall is requested, and it succeeds on "noentry", so that fixture lacks only
    // DllGetClassObject among the entries used here.
    RegistrationRequest install { Fixture("noentry"), false, true, false, u"user" };
    EXPECT_EQ(RunRegistration(install).stage, RegistrationStage::DONE);
}

} // namespace
