// The object's contract in-process: type library, IObjectSafety and aggregation.
#include "browsercontrol/TrGsMonitor.h"
#include "browsercontrol/MorrowTypeLibrary.h"

#include "platform/com/ComPtr.h"

#include <gtest/gtest.h>

using namespace com;
using morrow::TrGsMonitor;

namespace {

// Creates an object as its factory does and answers the asked interface.
template <typename T> ComPtr<T> Create(const IID& iid)
{
    auto* object = new TrGsMonitor();
    ComPtr<T> result;
    EXPECT_EQ(object->NonDelegatingUnknown()->QueryInterface(iid, result.ReceiveVoid()), S_OK);
    // Dropping the creation reference leaves the returned ComPtr as the object's owner, as a class
    // factory leaves it.
    object->NonDelegatingUnknown()->Release();
    return result;
}

// An outer object that counts the references given to it.
class Outer final : public IUnknown {
public:
    // This answers itself for any IID, so the test can check that an IUnknown query made through
    // the inner interface lands here.
    HRESULT QueryInterface(const IID&, void** object) override
    {
        *object = this;
        return S_OK;
    }
    std::uint32_t AddRef() override { return ++refs; }
    std::uint32_t Release() override { return --refs; }
    // The count starts at 1 for the stack object and only counts; Release never deletes.
    std::uint32_t refs = 1;
};

} // namespace

TEST(TrGsMonitorTest, TypeLibraryTable)
{
    const InterfaceInfo& info = morrow::kITrGsMonitorInfo;
    // The test expects 27 methods. The cases check the name lookup, the dispId, the help string
    // and the parameter count of five of them.
    EXPECT_EQ(info.methods.size(), 27u);
    struct Case {
        const char16_t* name;
        std::int32_t dispId;
        const char* help;
        std::size_t params;
    };
    const Case cases[] = {
        { u"EncryptData", 8, "方法EncryptData", 5 },
        { u"GetVersion", 15, "方法GetVersion", 0 },
        { u"EncryptData2", 19, "方法EncrpytData2", 6 },
        { u"readData", 33, "方法readData", 1 },
        { u"checkusbkey", 34, "方法CheckUsbKey", 1 },
    };
    for (const Case& c : cases) {
        const MethodInfo* method = info.FindByName(c.name);
        ASSERT_NE(method, nullptr);
        EXPECT_EQ(method->dispId, c.dispId);
        EXPECT_EQ(method->helpString, c.help);
        EXPECT_EQ(method->paramTypes.size(), c.params);
    }
    // The method with dispId 14 must take a 16-bit integer as its first parameter.
    EXPECT_EQ(info.FindByDispId(14)->paramTypes[0], VarType::I2);
    EXPECT_EQ(morrow::kMorrowLib.lcid, 1033u);

    ComPtr<IDispatch> dispatch = Create<IDispatch>(IID_IDispatch);
    const Bstr name = u"CheckUsbKey";
    std::int32_t dispId = 0;
    ASSERT_EQ(dispatch->GetIDsOfNames(IID_NULL, &name, 1, 1033, &dispId), S_OK);
    EXPECT_EQ(dispId, 34);
}

TEST(TrGsMonitorTest, ObjectSafetyOptions)
{
    ComPtr<IObjectSafety> safety = Create<IObjectSafety>(IID_IObjectSafety);
    // Nine is a marker value, so the test can see that both outputs are overwritten.
    std::uint32_t supported = 9;
    std::uint32_t enabled = 9;
    ASSERT_EQ(safety->GetInterfaceSafetyOptions(IID_IDispatch, &supported, &enabled), S_OK);
    EXPECT_EQ(supported, 3u);
    EXPECT_EQ(enabled, 0u);
    EXPECT_EQ(safety->SetInterfaceSafetyOptions(morrow::IID_ITrGsMonitor, 3, 1), S_OK);
    ASSERT_EQ(safety->GetInterfaceSafetyOptions(morrow::IID_ITrGsMonitor, &supported, &enabled), S_OK);
    EXPECT_EQ(enabled, 1u);
    EXPECT_EQ(safety->SetInterfaceSafetyOptions(IID_IDispatch, 4, 4), E_FAIL);
    const IID other = MakeGuid("{00000000-1111-2222-3333-444444444444}");
    // For an unknown IID the outputs are cleared to 0, not left at their previous values.
    EXPECT_EQ(safety->GetInterfaceSafetyOptions(other, &supported, &enabled), E_NOINTERFACE);
    EXPECT_EQ(supported, 0u);
    EXPECT_EQ(enabled, 0u);
    EXPECT_EQ(safety->SetInterfaceSafetyOptions(other, 1, 1), E_NOINTERFACE);
    EXPECT_EQ(safety->GetInterfaceSafetyOptions(IID_IDispatch, nullptr, &enabled), E_POINTER);
    EXPECT_EQ(safety->GetInterfaceSafetyOptions(IID_IDispatch, &supported, nullptr), E_POINTER);
    void* unknown = nullptr;
    EXPECT_EQ(safety->QueryInterface(other, &unknown), E_NOINTERFACE);
}

TEST(TrGsMonitorTest, AggregatedObjectDelegatesToItsOuter)
{
    Outer outer;
    auto* inner = new TrGsMonitor(&outer);
    IUnknown* own = inner->NonDelegatingUnknown();
    void* dispatch = nullptr;
    ASSERT_EQ(own->QueryInterface(IID_IDispatch, &dispatch), S_OK);
    // The interface's AddRef went to the outer object rather than to the inner count, so
    // outer.refs rises from 1 to 2.
    EXPECT_EQ(outer.refs, 2u) << "the interface's reference goes to the outer object";
    static_cast<IDispatch*>(dispatch)->Release();
    EXPECT_EQ(outer.refs, 1u);
    void* viaInterface = nullptr;
    ASSERT_EQ(static_cast<IDispatch*>(dispatch)->QueryInterface(IID_IUnknown, &viaInterface), S_OK);
    EXPECT_EQ(viaInterface, &outer);
    // This drops the reference that new gave the aggregated object through its own unknown.
    own->Release();
}
