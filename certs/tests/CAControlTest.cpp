// The control client against the registered stand-in, an unregistered control and a failing one.
#include "certs/CAControl.h"

#include "platform/Paths.h"
#include "platform/com/ServerLibrary.h"
#include "platform/testsupport/Sandbox.h"
#include "sim/cacontrol/tests/TestCertificates.h"

#include <gtest/gtest.h>

namespace {

using cacontrol::testing::Base64;
using certs::Bstr;
using certs::CAControl;
using com::HRESULT;

constexpr const char* kPin = "30583058";

// Registers libCAControl.so from the test program's folder, or removes its registration when
// unregister is true; callers require stage DONE.
com::RegistrationOutcome RegisterStandIn(bool unregister = false)
{
    com::RegistrationRequest request;
    request.path = platform::JoinPath(platform::ProgramDir(), "libCAControl.so");
    request.unregister = unregister;
    return com::RunRegistration(request);
}

// Every client call on an unusable control must give an empty result. The unregistered control and
// the failing one share this check.
void ExpectNoReplies(CAControl& control)
{
    EXPECT_FALSE(control.GetVersion());
    EXPECT_FALSE(control.DeleteCertbyID("X1", kPin));
    EXPECT_FALSE(control.ResetPin(kPin, "X1", "a", "b"));
    EXPECT_FALSE(control.GetCertSubject());
    EXPECT_FALSE(control.CheckUsbKeyDriver());
    EXPECT_FALSE(control.ImportCertbyID("X1", 1, "", "", "", "", kPin));
    EXPECT_FALSE(control.QueryUsbKey(""));
    EXPECT_FALSE(control.GetAllCertInfoEX(kPin, "X1"));
}

// Each test body runs with its own Sandbox member.
class CAControlClient : public ::testing::Test {
protected:
    platform::testsupport::Sandbox sandbox;
};

TEST_F(CAControlClient, DrivesTheRegisteredStandInThroughACertificateLifecycle)
{
    // Registration has to finish before Create, which looks the class up; the unregistered test
    // shows the lookup failing with CO_E_CLASSSTRING.
    ASSERT_EQ(RegisterStandIn().stage, com::RegistrationStage::DONE);
    CAControl control = CAControl::Create();
    // On failure, prints LastResult in hex so the HRESULT can be read.
    ASSERT_TRUE(control.IsInstalled()) << std::hex << control.LastResult();
    EXPECT_EQ(control.GetVersion(), "2.1.0.1");

    cacontrol::testing::HolderProfile holder;
    holder.commonName = "泉州客户端测试有限公司";
    const cacontrol::testing::TestCertificateSet set = cacontrol::testing::MakeCertificateSet(holder);
    // Flag 1, with each DER part Base64-encoded and the sign pair before the encryption pair; a
    // successful import replies "OK".
    EXPECT_EQ(control.ImportCertbyID(holder.taxId, 1, Base64(set.signCertDer), Base64(set.signKeyDer),
                  Base64(set.encCertDer), Base64(set.encKeyDer), kPin),
        "OK");
    // The import leaves a folder named by the tax number under AppDataDir, the per-tax-number
    // layout that the backup tests read.
    EXPECT_TRUE(platform::DirExists(platform::JoinPath(platform::AppDataDir(), holder.taxId)));

    std::optional<std::string> description = control.GetAllCertInfoEX(kPin, holder.taxId);
    ASSERT_TRUE(description);
    // Checked with find, so any fields before and after the "&&"-separated tax number and common
    // name do not matter.
    EXPECT_NE(description->find("&&" + holder.taxId + "&&" + holder.commonName + "&&"), std::string::npos)
        << *description;

    // A wrong old PIN still gives a reply, a text starting with "##". A refusal by the control is
    // a reply, not std::nullopt.
    EXPECT_TRUE(control.ResetPin(kPin, holder.taxId, "wrong-one", "new-pass-2")->starts_with("##"));
    EXPECT_EQ(control.ResetPin(kPin, holder.taxId, "24682468", "new-pass-2"), "OK");
    // After deletion, the lookup for the same tax number replies with a "##" text instead of a
    // description.
    EXPECT_EQ(control.DeleteCertbyID(holder.taxId, kPin), "OK");
    EXPECT_TRUE(control.GetAllCertInfoEX(kPin, holder.taxId)->starts_with("##"));

    EXPECT_EQ(control.QueryUsbKey(""), "1");
    EXPECT_TRUE(control.GetCertSubject()->starts_with("##"));
    // Only checks that a reply came; its text is not inspected.
    ASSERT_TRUE(control.CheckUsbKeyDriver());

    // Also reachable with all contexts, as the browser control asks.
    EXPECT_TRUE(CAControl::Create(com::CLSCTX_ALL).IsInstalled());
}

TEST_F(CAControlClient, UnregisteredControlIsAnEmptyPointerAndEveryCallHasNoReply)
{
    // Registering and then unregistering leaves the class unknown. Create still returns an object,
    // but with a null interface.
    ASSERT_EQ(RegisterStandIn().stage, com::RegistrationStage::DONE);
    ASSERT_EQ(RegisterStandIn(true).stage, com::RegistrationStage::DONE);
    CAControl control = CAControl::Create();
    EXPECT_FALSE(control.IsInstalled());
    EXPECT_EQ(control.LastResult(), com::CO_E_CLASSSTRING);
    EXPECT_EQ(control.Interface(), nullptr);
    ExpectNoReplies(control);
}

// A control whose every entry fails at the COM level.
class FailingControl final : public certs::ICAImpl2 {
public:
    // Refuses every interface, so the client can use only the pointer it was given.
    com::HRESULT QueryInterface(const com::IID&, void**) override { return com::E_NOINTERFACE; }
    // Counts only and never frees, because the object lives on the test's stack; the test reads
    // refs afterwards.
    std::uint32_t AddRef() override { return ++refs; }
    std::uint32_t Release() override { return --refs; }
    com::HRESULT GetTypeInfoCount(unsigned*) override { return com::E_NOTIMPL; }
    com::HRESULT GetTypeInfo(unsigned, std::uint32_t, const com::InterfaceInfo**) override
    {
        return com::E_NOTIMPL;
    }
    com::HRESULT GetIDsOfNames(const com::IID&, const Bstr*, unsigned, std::uint32_t, std::int32_t*) override
    {
        return com::E_NOTIMPL;
    }
    com::HRESULT Invoke(std::int32_t, const com::IID&, std::uint32_t, std::uint16_t, const com::DispParams&,
        com::Variant*, unsigned*) override
    {
        return com::E_NOTIMPL;
    }
    // Each entry the client is not tested on fails outright with kFail.
    HRESULT Unnamed7(Bstr*) override { return kFail; }
    HRESULT Unnamed8(Bstr*) override { return kFail; }
    HRESULT Unnamed9(Bstr*) override { return kFail; }
    HRESULT Unnamed10(Bstr*) override { return kFail; }
    HRESULT Unnamed11(Bstr*) override { return kFail; }
    HRESULT Unnamed12(Bstr*) override { return kFail; }
    HRESULT Unnamed13(Bstr*) override { return kFail; }
    HRESULT Unnamed14(Bstr*) override { return kFail; }
    HRESULT Unnamed15(Bstr*) override { return kFail; }
    HRESULT Unnamed16(Bstr*) override { return kFail; }
    HRESULT Unnamed17(Bstr*) override { return kFail; }
    HRESULT ImportCert(const Bstr&, const Bstr&, const Bstr&, const Bstr&, const Bstr&, Bstr*) override
    {
        return kFail;
    }
    HRESULT GetCertInfoEX(const Bstr&, Bstr*) override { return kFail; }
    HRESULT GetCert(std::int16_t, const Bstr&, Bstr*) override { return kFail; }
    // Each call that ExpectNoReplies makes goes through Partial, so a text is present in r while
    // the HRESULT says failure.
    HRESULT GetVersion(Bstr* r) override { return Partial(r); }
    HRESULT DeleteCertbyID(const Bstr&, const Bstr&, Bstr* r) override { return Partial(r); }
    HRESULT CheckPin(const Bstr&, const Bstr&, Bstr*) override { return kFail; }
    HRESULT ResetPin(const Bstr&, const Bstr&, const Bstr&, const Bstr&, Bstr* r) override
    {
        return Partial(r);
    }
    HRESULT SetLogParam(const Bstr&, const Bstr&, Bstr*) override { return kFail; }
    HRESULT EncryptData2(
        const Bstr&, const Bstr&, const Bstr&, const Bstr&, const Bstr&, const Bstr&, Bstr*) override
    {
        return kFail;
    }
    HRESULT GetCertInfoEX2(const Bstr&, const Bstr&, Bstr*) override { return kFail; }
    HRESULT GenKeyPair2(const Bstr&, const Bstr&, const Bstr&, const Bstr&, Bstr*) override { return kFail; }
    HRESULT ExportPubKey2(const Bstr&, const Bstr&, Bstr*) override { return kFail; }
    HRESULT SignData2(const Bstr&, const Bstr&, std::int32_t, const Bstr&, Bstr*) override { return kFail; }
    HRESULT GetCert2(std::int16_t, const Bstr&, const Bstr&, Bstr*) override { return kFail; }
    HRESULT DeleteCertbyID2(const Bstr&, const Bstr&, const Bstr&, Bstr*) override { return kFail; }
    HRESULT CheckPin2(const Bstr&, const Bstr&, const Bstr&, Bstr*) override { return kFail; }
    HRESULT ResetPin2(const Bstr&, const Bstr&, const Bstr&, const Bstr&, const Bstr&, Bstr*) override
    {
        return kFail;
    }
    HRESULT GetCertSubject(Bstr* r) override { return Partial(r); }
    HRESULT GenKeyPair(const Bstr&, const Bstr&, const Bstr&, Bstr*) override { return kFail; }
    HRESULT ExportPubKey(const Bstr&, Bstr*) override { return kFail; }
    HRESULT SignData(const Bstr&, std::int32_t, const Bstr&, Bstr*) override { return kFail; }
    HRESULT Unnamed39(Bstr*) override { return kFail; }
    HRESULT Unnamed40(Bstr*) override { return kFail; }
    HRESULT CheckUsbKeyDriver(Bstr* r) override { return Partial(r); }
    HRESULT Unnamed42(Bstr*) override { return kFail; }
    HRESULT Unnamed43(Bstr*) override { return kFail; }
    HRESULT ImportCertbyID(const Bstr&, std::int32_t, const Bstr&, const Bstr&, const Bstr&, const Bstr&,
        const Bstr&, Bstr* r) override
    {
        return Partial(r);
    }
    HRESULT QueryUsbKey(const Bstr&, Bstr* r) override { return Partial(r); }
    HRESULT VerifySignData(const Bstr&, std::int32_t, const Bstr&, const Bstr&, Bstr*) override
    {
        return kFail;
    }
    HRESULT UsbKeyLogin(const Bstr&, const Bstr&, Bstr*) override { return kFail; }
    HRESULT writeData(std::int32_t, const Bstr&, Bstr*) override { return kFail; }
    HRESULT readData(std::int32_t, Bstr*) override { return kFail; }
    HRESULT EncryptData(const Bstr&, const Bstr&, const Bstr&, const Bstr&, const Bstr&, Bstr*) override
    {
        return kFail;
    }
    HRESULT Unnamed51(Bstr*) override { return kFail; }
    HRESULT GetAllCertInfoEX(const Bstr&, const Bstr&, Bstr* r) override { return Partial(r); }

    std::uint32_t refs = 1;

private:
    static constexpr HRESULT kFail = com::MakeHResult(0x800706BA); // the server is unavailable
    // Fails after writing a text, which the client must not take as a reply.
    static HRESULT Partial(Bstr* r)
    {
        *r = u"OK";
        return kFail;
    }
};

TEST(CAControlFailure, AFailedCallIsNoReply)
{
    FailingControl failing;
    {
        // Raises refs from 1 to 2 for the reference the client takes over through Attach; the
        // client's single Release at the end of the block brings it back to 1.
        failing.AddRef();
        CAControl control(com::ComPtr<certs::ICAImpl2>::Attach(&failing));
        // True because an interface pointer is present, even though every call on it fails.
        ASSERT_TRUE(control.IsInstalled());
        ExpectNoReplies(control);
        // LastResult keeps the HRESULT of the most recent failed call.
        EXPECT_EQ(control.LastResult(), com::MakeHResult(0x800706BA));
    }
    // Exactly one Release must match the AddRef, with no leaked or extra reference.
    EXPECT_EQ(failing.refs, 1u);
}

} // namespace
