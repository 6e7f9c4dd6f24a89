// The control's COM object: table order, IDispatch by name, UTF-16 texts, nothing escaping.
#include "ControlFixture.h"

#include "platform/Text.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ObjectFactory.h"
#include "sim/cacontrol/CAImpl2.h"
#include "sim/cacontrol/CAImpl2TypeLibrary.h"

#include <cstring>

namespace cacontrol::testing {
namespace {

using certs::ICAImpl2;
using com::Bstr;

// Place of a virtual function in its table, from the Itanium representation (offset + 1) of a
// pointer to a virtual member function.
template <typename M> std::size_t EntryOf(M method)
{
    // The computation below holds only where such pointers are two words wide, as in the Itanium
    // representation.
    static_assert(sizeof(M) == 2 * sizeof(std::uintptr_t));
    std::uintptr_t words[2];
    std::memcpy(words, &method, sizeof words);
    // Example on a 64-bit build: entry 6 sits at byte offset 48 and is stored as 49, so (49 - 1) /
    // 8 gives 6.
    return (words[0] - 1) / sizeof(void*);
}

TEST(CAImpl2Layout, NamedEntriesStandAtTheirPlacesInTheTable)
{
    // IUnknown takes entries 0 to 2 and IDispatch 3 to 6, so Invoke is the last of them and 7 is
    // the first entry of the interface itself.
    EXPECT_EQ(EntryOf(&ICAImpl2::QueryInterface), 0u);
    EXPECT_EQ(EntryOf(&ICAImpl2::Invoke), 6u);
    EXPECT_EQ(EntryOf(&ICAImpl2::Unnamed7), 7u);
    // Places missing from this list, such as 39 or 51, belong to entries that are not named here.
    const std::pair<std::size_t, std::size_t> entries[] = {
        { EntryOf(&ICAImpl2::ImportCert), 18 },
        { EntryOf(&ICAImpl2::GetCertInfoEX), 19 },
        { EntryOf(&ICAImpl2::GetCert), 20 },
        { EntryOf(&ICAImpl2::GetVersion), 21 },
        { EntryOf(&ICAImpl2::DeleteCertbyID), 22 },
        { EntryOf(&ICAImpl2::CheckPin), 23 },
        { EntryOf(&ICAImpl2::ResetPin), 24 },
        { EntryOf(&ICAImpl2::SetLogParam), 25 },
        { EntryOf(&ICAImpl2::EncryptData2), 26 },
        { EntryOf(&ICAImpl2::GetCertInfoEX2), 27 },
        { EntryOf(&ICAImpl2::GenKeyPair2), 28 },
        { EntryOf(&ICAImpl2::ExportPubKey2), 29 },
        { EntryOf(&ICAImpl2::SignData2), 30 },
        { EntryOf(&ICAImpl2::GetCert2), 31 },
        { EntryOf(&ICAImpl2::DeleteCertbyID2), 32 },
        { EntryOf(&ICAImpl2::CheckPin2), 33 },
        { EntryOf(&ICAImpl2::ResetPin2), 34 },
        { EntryOf(&ICAImpl2::GetCertSubject), 35 },
        { EntryOf(&ICAImpl2::GenKeyPair), 36 },
        { EntryOf(&ICAImpl2::ExportPubKey), 37 },
        { EntryOf(&ICAImpl2::SignData), 38 },
        { EntryOf(&ICAImpl2::CheckUsbKeyDriver), 41 },
        { EntryOf(&ICAImpl2::ImportCertbyID), 44 },
        { EntryOf(&ICAImpl2::QueryUsbKey), 45 },
        { EntryOf(&ICAImpl2::VerifySignData), 46 },
        { EntryOf(&ICAImpl2::UsbKeyLogin), 47 },
        { EntryOf(&ICAImpl2::writeData), 48 },
        { EntryOf(&ICAImpl2::readData), 49 },
        { EntryOf(&ICAImpl2::EncryptData), 50 },
        { EntryOf(&ICAImpl2::GetAllCertInfoEX), 52 },
    };
    for (auto [actual, expected] : entries)
        EXPECT_EQ(actual, expected);
    // DISPIDs count the named entries from the first one after IDispatch.
    for (auto [actual, expected] : entries) {
        bool found = false;
        for (const com::MethodInfo& method : kICAImpl2Info.methods)
            found = found || method.dispId == static_cast<std::int32_t>(expected) - 6;
        EXPECT_TRUE(found) << expected;
    }
    // The type library also describes exactly as many methods as are named here.
    EXPECT_EQ(kICAImpl2Info.methods.size(), std::size(entries));
}

class CAImpl2Object : public ControlFixture {
protected:
    void SetUp() override
    {
        // Created as a client would, through the class factory; machine paths fall in the sandbox.
        com::ComPtr<com::IClassFactory> factory
            = com::ComPtr<com::IClassFactory>::Attach(new com::ObjectFactory<CAImpl2>());
        // The factory's reference is local and goes when SetUp returns, so afterwards only
        // `control` keeps the server busy; the unload test relies on this.
        ASSERT_EQ(factory->CreateInstance(nullptr, certs::IID_ICAImpl2, control.ReceiveVoid()), com::S_OK);
    }
    Bstr Invoke(std::u16string_view name, std::vector<com::Variant> args, com::HRESULT expected = com::S_OK)
    {
        Bstr method(name);
        std::int32_t dispId = -1;
        // The name is resolved the way a script client resolves it.
        EXPECT_EQ(control->GetIDsOfNames(com::IID_NULL, &method, 1, 0, &dispId), com::S_OK);
        com::Variant result;
        // Each call is checked against the HRESULT the test expects, success by default.
        EXPECT_EQ(control->Invoke(dispId, com::IID_NULL, 0, com::DISPATCH_METHOD,
                      com::DispParams { std::move(args) }, &result, nullptr),
            expected);
        return result.Text();
    }
    static com::Variant Text(const std::string& utf8) { return com::Variant(platform::Utf8ToUtf16(utf8)); }

    com::ComPtr<ICAImpl2> control;
};

TEST_F(CAImpl2Object, ImportsAndDescribesThroughIDispatchByName)
{
    // The lower-case name still resolves, so lookup by name ignores case.
    EXPECT_EQ(Invoke(u"getversion", {}), u"2.1.0.1");
    const TestCertificateSet& set = Set();
    EXPECT_EQ(
        Invoke(u"ImportCertbyID",
            { Text(Holder().taxId), Text("1"), Text(Base64(set.signCertDer)), Text(Base64(set.signKeyDer)),
                Text(Base64(set.encCertDer)), Text(Base64(set.encKeyDer)), Text(kPin) }),
        u"OK");
    Bstr description = Invoke(u"GetAllCertInfoEX", { Text(kPin), Text(Holder().taxId) });
    // The description carries the holder's common name between "&&" separators.
    EXPECT_NE(description.find(platform::Utf8ToUtf16("&&" + Holder().commonName + "&&")), Bstr::npos);

    Bstr direct;
    EXPECT_EQ(control->GetAllCertInfoEX(
                  platform::Utf8ToUtf16(kPin), platform::Utf8ToUtf16(Holder().taxId), &direct),
        com::S_OK);
    // The vtable call and IDispatch give the same text for the same arguments.
    EXPECT_EQ(direct, description);
    // Type 2 returns the encryption certificate as Base64.
    EXPECT_EQ(Invoke(u"GetCert", { Text("2"), Text(Holder().taxId) }),
        platform::Utf8ToUtf16(Base64(set.encCertDer)));

    // "x" cannot become a number, and a call with a missing argument is refused by count; neither
    // reaches the method.
    Invoke(u"GetCert", { Text("x"), Text(Holder().taxId) }, com::DISP_E_TYPEMISMATCH);
    Invoke(u"GetCert", { Text("2") }, com::DISP_E_BADPARAMCOUNT);
}

TEST_F(CAImpl2Object, CredentialVariantsCheckTheCodeFirst)
{
    ASSERT_EQ(ImportSet(Set(), Holder().taxId), "OK");
    const Bstr tax = platform::Utf8ToUtf16(Holder().taxId);
    Bstr answer;
    ASSERT_EQ(control->GenKeyPair2(tax, u"CODE-9", u"key-pass-1", u"1024", &answer), com::S_OK);
    ASSERT_FALSE(answer.starts_with(u"##"));
    // After the key pair was generated with the code "CODE-9", each "2" variant given another code
    // answers with the bad-input text, whatever its other arguments.
    const Bstr badCode = platform::Utf8ToUtf16(Error(ErrorKey::BAD_INPUT));
    EXPECT_EQ((control->GetCertInfoEX2(tax, u"WRONG", &answer), answer), badCode);
    EXPECT_EQ((control->GetCert2(1, tax, u"WRONG", &answer), answer), badCode);
    EXPECT_EQ((control->ExportPubKey2(tax, u"WRONG", &answer), answer), badCode);
    EXPECT_EQ((control->SignData2(tax, u"WRONG", 2, u"x", &answer), answer), badCode);
    EXPECT_EQ((control->CheckPin2(u"24682468", tax, u"WRONG", &answer), answer), badCode);
    EXPECT_EQ((control->EncryptData2(u"x", u"", u"", tax, u"WRONG", u"", &answer), answer), badCode);
    EXPECT_EQ(
        (control->ResetPin2(u"30583058", tax, u"WRONG", u"24682468", u"abcdefgh", &answer), answer), badCode);
    EXPECT_EQ((control->DeleteCertbyID2(tax, u"WRONG", u"30583058", &answer), answer), badCode);

    // With the right code the variants succeed, and GetCertInfoEX2 matches GetCertInfoEX.
    EXPECT_EQ((control->CheckPin2(u"24682468", tax, u"CODE-9", &answer), answer), u"OK");
    Bstr description;
    control->GetCertInfoEX(tax, &description);
    EXPECT_EQ((control->GetCertInfoEX2(tax, u"CODE-9", &answer), answer), description);
    EXPECT_FALSE((control->SignData2(tax, u"CODE-9", 2, u"x", &answer), answer).starts_with(u"##"));
    EXPECT_FALSE(
        (control->EncryptData2(u"x", u"", u"", tax, u"CODE-9", u"", &answer), answer).starts_with(u"##"));
    EXPECT_EQ(
        (control->ResetPin2(u"30583058", tax, u"CODE-9", u"24682468", u"abcdefgh", &answer), answer), u"OK");
    EXPECT_EQ((control->DeleteCertbyID2(tax, u"CODE-9", u"30583058", &answer), answer), u"OK");
}

TEST_F(CAImpl2Object, BadCallsAnswerWithoutEscaping)
{
    // A null out pointer is refused with E_POINTER rather than written through.
    EXPECT_EQ(control->GetVersion(nullptr), com::E_POINTER);
    Bstr answer;
    // Unnamed entries in the table answer E_NOTIMPL.
    EXPECT_EQ(control->Unnamed7(&answer), com::E_NOTIMPL);
    EXPECT_EQ(control->Unnamed51(&answer), com::E_NOTIMPL);

    // 5 << 20 makes 5,242,880 UTF-16 units per argument.
    const Bstr huge(5u << 20, u'A');
    // Oversized input still returns S_OK; the failure is carried in the answer text.
    EXPECT_EQ(control->ImportCertbyID(u"TAX1", 1, huge, huge, huge, huge, u"30583058", &answer), com::S_OK);
    EXPECT_EQ(answer, platform::Utf8ToUtf16(Error(ErrorKey::BAD_INPUT)));
    // Only the HRESULT is checked for this call.
    EXPECT_EQ(control->QueryUsbKey(huge, &answer), com::S_OK);

    // A lone surrogate is no valid text; it must not become a crash.
    const Bstr broken(1, char16_t(0xD800));
    // The call must still succeed and answer with a "##" text.
    EXPECT_EQ(control->GetCertInfoEX(broken, &answer), com::S_OK);
    EXPECT_TRUE(answer.starts_with(u"##"));
}

TEST_F(CAImpl2Object, ReleasingTheLastReferenceLetsTheServerUnload)
{
    // While `control` holds its reference, the server reports that it cannot unload.
    EXPECT_EQ(com::ServerModule::CanUnloadNow(), com::S_FALSE);
    control.Reset();
    // Releasing the last reference is enough for the server to report that it may unload.
    EXPECT_EQ(com::ServerModule::CanUnloadNow(), com::S_OK);
}

} // namespace
} // namespace cacontrol::testing
