// One object in this process, as an open page keeps it: calls across key removal and insertion, and Tesker
// found at a later call.
#include "browsercontrol/tests/MorrowFixture.h"

#include "platform/Text.h"
#include "platform/com/Automation.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Creation.h"

#include <filesystem>
#include <map>

namespace {

constexpr std::uint32_t kCertLocked = 1018;

class MorrowSessionTest : public MorrowFixture {
protected:
    void SetUp() override
    {
        MorrowFixture::SetUp();
        com::CoInitialize();
    }
    void TearDown() override
    {
        m_objects.clear();
        com::CoUninitialize();
        MorrowFixture::TearDown();
    }

    // Calls a method by name on the one object of `progId` this test keeps; answers the result as text, or
    // "HRESULT <code>" for a failed call.
    std::string Call(const std::string& method, const std::vector<std::string>& arguments = {},
        const std::string& progId = "Morrow.TrGsMonitor.1")
    {
        com::ComPtr<com::IDispatch>& object = m_objects[progId];
        com::HRESULT hr = com::S_OK;
        if (!object)
            hr = com::CreateByProgId(progId, com::IID_IDispatch, object.ReceiveVoid());
        com::Variant result;
        if (com::Succeeded(hr)) {
            std::vector<com::Variant> args(arguments.size());
            for (std::size_t i = 0; i < arguments.size(); ++i)
                args[i] = com::Variant(platform::Utf8ToUtf16(arguments[i]));
            hr = com::InvokeByName(*object, platform::Utf8ToUtf16(method), std::move(args), result);
        }
        if (!com::Succeeded(hr))
            return "HRESULT " + com::HResultText(hr);
        com::Variant text;
        com::ChangeType(result, com::VarType::BSTR, text);
        return platform::Utf16ToUtf8(text.Text());
    }

    // As Call, with what the object wrote to the debugger in `debugger`.
    std::string CallSeen(
        const std::string& method, const std::vector<std::string>& arguments, std::string& debugger)
    {
        ::testing::internal::CaptureStderr();
        std::string result = Call(method, arguments);
        debugger = ::testing::internal::GetCapturedStderr();
        return result;
    }

    // Gives the inserted key a certificate and locks it, as the issuer leaves it.
    void LockCertificate()
    {
        ZF_HANDLE handle = Connect();
        ASSERT_EQ(WriteFile(handle, "SignCert", "certificate"), 0u);
        ASSERT_EQ(Command(handle, { 0x80, 0xFC, 0xA1, 0x01, 0x00 }), 0x9000u);
        std::string bytes;
        ASSERT_EQ(ReadFile(handle, "SignCert", bytes), kCertLocked);
    }

    bool CertificateUnlocked()
    {
        std::string bytes;
        return ReadFile(Connect(), "SignCert", bytes) == 0u;
    }

    std::map<std::string, com::ComPtr<com::IDispatch>> m_objects;
};

TEST_F(MorrowSessionTest, OneObjectAcrossKeyRemovalAndInsertion)
{
    std::string debugger;
    EXPECT_EQ(CallSeen("CheckUsbKey", { "x" }, debugger), "1");
    EXPECT_NE(debugger.find("pUSBKey_ConnectFun error["), std::string::npos) << debugger;

    const std::string image = InsertNewKey();
    LockCertificate();
    EXPECT_EQ(Call("CheckUsbKey", { "x" }), "0");
    EXPECT_TRUE(CertificateUnlocked());
    const std::string version = Call("GetVersion", {}, "Control2.CAImpl2.1");
    ASSERT_EQ(version.rfind("HRESULT", 0), std::string::npos) << version;

    // Every call connects anew: a certificate locked again in between is unlocked again.
    LockCertificate();
    EXPECT_EQ(Call("GetVersion"), version);
    EXPECT_TRUE(CertificateUnlocked());

    // Removed, the key is not answered from an earlier connection.
    ASSERT_EQ(ZfKey({ "remove", "--to", image }), 0);
    EXPECT_EQ(CallSeen("GetVersion", {}, debugger), "1001");
    EXPECT_NE(debugger.find("pUSBKey_ConnectFun error["), std::string::npos) << debugger;
    EXPECT_EQ(Call("CheckUsbKey", { "x" }), "1");

    // Inserted again, the same object reaches it.
    ASSERT_EQ(ZfKey({ "insert", image }), 0);
    LockCertificate();
    EXPECT_EQ(Call("CheckUsbKey", { "x" }), "0");
    EXPECT_TRUE(CertificateUnlocked());
    EXPECT_EQ(Call("GetVersion"), version);

    // Another key in its place.
    ASSERT_EQ(ZfKey({ "remove" }), 0);
    EXPECT_EQ(Call("CheckUsbKey", { "x" }), "1");
    InsertNewKey();
    LockCertificate();
    EXPECT_EQ(Call("CheckUsbKey", { "x" }), "0");
    EXPECT_TRUE(CertificateUnlocked());
}

TEST_F(MorrowSessionTest, TeskerPutBesideTheControlLaterIsLoadedAtTheNextCall)
{
    const std::string folder = m_sandbox.MakeDir("lonely");
    std::filesystem::copy_file(Program("libMorrow.so"), folder + "/libMorrow.so");
    ASSERT_EQ(Run("comreg", { "/s", folder + "/libMorrow.so" }), 0);
    InsertNewKey();
    LockCertificate();

    std::string debugger;
    EXPECT_EQ(CallSeen("CheckUsbKey", { "x" }, debugger), "1");
    EXPECT_NE(debugger.find("加载Tesker.dll失败，error[0x0000007e]"), std::string::npos) << debugger;
    EXPECT_FALSE(CertificateUnlocked());

    for (const char* library : { "libTesker.so", "libZfPrvApi.so" })
        std::filesystem::copy_file(Program(library), folder + "/" + library);
    EXPECT_EQ(CallSeen("CheckUsbKey", { "x" }, debugger), "0");
    EXPECT_EQ(debugger.find("加载Tesker.dll失败"), std::string::npos) << debugger;
    EXPECT_TRUE(CertificateUnlocked());
}

} // namespace
