// Table-driven IDispatch, reference counting and the class factory on a small test interface.
#include "platform/com/ComPtr.h"
#include "platform/com/DispatchEntry.h"
#include "platform/com/DispatchObject.h"
#include "platform/com/ObjectFactory.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using namespace com;

// Tests the table-driven IDispatch on ICalc, a four-method interface whose table maps names,
// DISPIDs, help strings and parameter lists to its virtual methods through MakeMethod. Calc
// objects come from an ObjectFactory. g_liveCalcs and ServerModule::CanUnloadNow show when objects
// are freed and when locks are held. The cases cover name lookup without case, argument conversion
// and its error codes, agreement between direct and dispatched calls, reference counting, and the
// factory's refusal of aggregation along with its server lock.
constexpr IID IID_ICalc = MakeGuid("{2B1E5C0A-7F4D-4E1A-9C3B-5D6E7F8A9B0C}");

class ICalc : public IDispatch {
public:
    virtual HRESULT Join(const Bstr& first, const Bstr& second, Bstr* result) = 0;
    virtual HRESULT Repeat(std::int16_t count, const Bstr& text, Bstr* result) = 0;
    virtual HRESULT Scale(std::int32_t value, Bstr* result) = 0;
    virtual HRESULT Fail(Bstr* result) = 0;

protected:
    ~ICalc() = default;
};

// DISPIDs need not be consecutive: 3 is unused, so invoking it gives DISP_E_MEMBERNOTFOUND. Fail
// has no parameters, so its list is empty.
constexpr std::array kCalcMethods {
    MakeMethod<&ICalc::Join>("Join", 1, "method Join", "first, second"),
    MakeMethod<&ICalc::Repeat>("Repeat", 2, "method Repeat", "count, text"),
    MakeMethod<&ICalc::Scale>("Scale", 7, "method Scale", "value"),
    MakeMethod<&ICalc::Fail>("Fail", 8, "method Fail", ""),
};
constexpr InterfaceInfo kCalcInfo { IID_ICalc, "ICalc", "ICalc interface", kCalcMethods };

// Raised in the constructor and lowered in the destructor, so the tests can see exactly when
// Release frees a Calc.
int g_liveCalcs = 0;

class Calc final : public DispatchObject<ICalc> {
public:
    Calc()
        : DispatchObject(kCalcInfo)
    {
        ++g_liveCalcs;
    }
    ~Calc() override { --g_liveCalcs; }

    HRESULT Join(const Bstr& first, const Bstr& second, Bstr* result) override
    {
        *result = first + second;
        return S_OK;
    }
    HRESULT Repeat(std::int16_t count, const Bstr& text, Bstr* result) override
    {
        // A count of zero or below appends nothing.
        for (int i = 0; i < count; ++i)
            *result += text;
        return S_OK;
    }
    HRESULT Scale(std::int32_t value, Bstr* result) override
    {
        // Scale of "-4" converts to I4 -4 and gives "-40".
        std::string narrow = std::to_string(value * 10);
        *result = Bstr(narrow.begin(), narrow.end());
        return S_OK;
    }
    // Throws instead of returning, so Invoke must turn the exception into DISP_E_EXCEPTION.
    HRESULT Fail(Bstr*) override { throw std::runtime_error("inside"); }
};

ComPtr<ICalc> CreateCalc()
{
    ComPtr<IClassFactory> factory = ComPtr<IClassFactory>::Attach(new ObjectFactory<Calc>());
    ComPtr<ICalc> calc;
    // EXPECT rather than ASSERT, because gtest's ASSERT cannot be used in a function that returns
    // a value. On failure, calc stays empty.
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_ICalc, calc.ReceiveVoid()), S_OK);
    return calc;
}

std::int32_t DispIdOf(ICalc& calc, const Bstr& name)
{
    std::int32_t id = -1;
    // The HRESULT is ignored: an unknown name leaves -1, since GetIDsOfNamesFromTable writes -1
    // for an unknown member.
    calc.GetIDsOfNames(IID_NULL, &name, 1, 0, &id);
    return id;
}

TEST(Dispatch, FindsMethodsAndParametersByNameWithoutCase)
{
    ComPtr<ICalc> calc = CreateCalc();
    EXPECT_EQ(DispIdOf(*calc, u"scale"), 7);
    EXPECT_EQ(DispIdOf(*calc, u"JOIN"), 1);

    // TEXT matches "text" at index 1 of "count, text". The unknown "missing" fails the whole call,
    // yet the ids that were found are still written.
    const Bstr names[] = { u"Repeat", u"TEXT", u"missing" };
    std::int32_t ids[3] = {};
    EXPECT_EQ(calc->GetIDsOfNames(IID_NULL, names, 3, 0, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[0], 2);
    EXPECT_EQ(ids[1], 1);
    EXPECT_EQ(ids[2], -1);

    // "Joint" starts like "Join" but differs in length, so it does not match.
    const Bstr unknown = u"Joint";
    std::int32_t id = 0;
    EXPECT_EQ(calc->GetIDsOfNames(IID_NULL, &unknown, 1, 0, &id), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(id, -1);

    const InterfaceInfo* info = nullptr;
    ASSERT_EQ(calc->GetTypeInfo(0, 0, &info), S_OK);
    EXPECT_EQ(info->FindByDispId(7)->helpString, "method Scale");
    EXPECT_EQ(info->FindByName(u"Repeat")->paramTypes[0], VarType::I2);
    // Only type info index 0 exists.
    EXPECT_EQ(calc->GetTypeInfo(1, 0, &info), DISP_E_BADINDEX);
}

struct InvokeCase {
    std::int32_t dispId;
    std::vector<Variant> args;
    HRESULT hr;
    Bstr result;
    unsigned argError;
};

TEST(Dispatch, InvokesWithPositionalArgumentsConvertedToTheDeclaredTypes)
{
    ComPtr<ICalc> calc = CreateCalc();
    // Each case lists DISPID, arguments, expected HRESULT, result text and argError, where 99
    // means argError is untouched. I4 2 and I4 5 become count 2 and text "5", giving "55". I4 1 <<
    // 20 overflows the I2 count at argument 0.
    const InvokeCase cases[] = {
        { 1, { Variant(Bstr(u"ab")), Variant(Bstr(u"cd")) }, S_OK, u"abcd", 99 },
        { 2, { Variant(Bstr(u"3")), Variant(Bstr(u"x")) }, S_OK, u"xxx", 99 },
        { 2, { Variant(std::int32_t(2)), Variant(std::int32_t(5)) }, S_OK, u"55", 99 },
        { 7, { Variant(Bstr(u"-4")) }, S_OK, u"-40", 99 },
        { 7, { Variant(Bstr(u"four")) }, DISP_E_TYPEMISMATCH, u"", 0 },
        { 2, { Variant(std::int16_t(1)), Variant(Bstr(u"x")), Variant() }, DISP_E_BADPARAMCOUNT, u"", 99 },
        { 2, { Variant(std::int32_t(1 << 20)), Variant(Bstr(u"x")) }, DISP_E_OVERFLOW, u"", 0 },
        { 1, {}, DISP_E_BADPARAMCOUNT, u"", 99 },
        { 3, {}, DISP_E_MEMBERNOTFOUND, u"", 99 },
        { 8, {}, DISP_E_EXCEPTION, u"", 99 },
    };
    for (const InvokeCase& c : cases) {
        Variant result;
        // Reset for each case, so cases that fail before conversion must leave it at 99.
        unsigned argError = 99;
        EXPECT_EQ(
            calc->Invoke(c.dispId, IID_NULL, 0, DISPATCH_METHOD, DispParams { c.args }, &result, &argError),
            c.hr)
            << c.dispId;
        EXPECT_EQ(result.Text(), c.result) << c.dispId;
        EXPECT_EQ(argError, c.argError) << c.dispId;
    }
}

TEST(Dispatch, VirtualCallsReachTheSameObjectAsInvoke)
{
    ComPtr<ICalc> calc = CreateCalc();
    Bstr direct;
    EXPECT_EQ(calc->Join(u"1", u"2", &direct), S_OK);
    Variant viaDispatch;
    DispParams params { { Variant(Bstr(u"1")), Variant(Bstr(u"2")) } };
    // Setting both METHOD and PROPERTYGET is accepted. The DISPID comes from a name lookup rather
    // than the table's literal 1.
    EXPECT_EQ(calc->Invoke(DispIdOf(*calc, u"Join"), IID_NULL, 0, DISPATCH_METHOD | DISPATCH_PROPERTYGET,
                  params, &viaDispatch, nullptr),
        S_OK);
    EXPECT_EQ(viaDispatch.Text(), direct);
    // Flags 4 hold neither METHOD nor PROPERTYGET, so the same member is refused.
    EXPECT_EQ(calc->Invoke(1, IID_NULL, 0, 4, params, &viaDispatch, nullptr), DISP_E_MEMBERNOTFOUND);
}

TEST(RefCounting, FreesAtZeroAndTheServerCanUnloadOnlyThen)
{
    // Needs every object and lock in this module released at start, so it relies on earlier tests
    // having freed theirs.
    ASSERT_EQ(ServerModule::CanUnloadNow(), S_OK);
    ICalc* raw = nullptr;
    {
        ComPtr<ICalc> calc = CreateCalc();
        EXPECT_EQ(g_liveCalcs, 1);
        EXPECT_EQ(ServerModule::CanUnloadNow(), S_FALSE);

        IDispatch* dispatch = nullptr;
        ASSERT_EQ(calc->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)), S_OK);
        // QueryInterface added a reference, so this Release leaves the one held by calc.
        EXPECT_EQ(dispatch->Release(), 1u);

        void* none = reinterpret_cast<void*>(1);
        // A failed QueryInterface clears the out pointer, and a null out pointer gives E_POINTER.
        EXPECT_EQ(calc->QueryInterface(IID_IClassFactory, &none), E_NOINTERFACE);
        EXPECT_EQ(none, nullptr);
        EXPECT_EQ(calc->QueryInterface(IID_IUnknown, nullptr), E_POINTER);

        raw = calc.Get();
        // The extra reference keeps the object alive after calc leaves its scope.
        raw->AddRef();
    }
    EXPECT_EQ(g_liveCalcs, 1);
    // Dropping the last reference deletes the object and lowers both counters.
    EXPECT_EQ(raw->Release(), 0u);
    EXPECT_EQ(g_liveCalcs, 0);
    EXPECT_EQ(ServerModule::CanUnloadNow(), S_OK);
}

TEST(ClassFactory, RefusesAggregationAndHoldsTheServerWhileLocked)
{
    ComPtr<IClassFactory> factory = ComPtr<IClassFactory>::Attach(new ObjectFactory<Calc>());
    int outerStandIn = 0;
    void* object = reinterpret_cast<void*>(1);
    // A non-null outer object asks for aggregation, which is refused with the out pointer cleared.
    EXPECT_EQ(factory->CreateInstance(reinterpret_cast<IUnknown*>(&outerStandIn), IID_ICalc, &object),
        CLASS_E_NOAGGREGATION);
    EXPECT_EQ(object, nullptr);
    // Asking for an interface Calc does not answer fails, and no Calc is left alive afterwards.
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IClassFactory, &object), E_NOINTERFACE);
    EXPECT_EQ(g_liveCalcs, 0);

    // LockServer(true) adds a module lock that outlives the factory itself.
    EXPECT_EQ(factory->LockServer(true), S_OK);
    factory.Reset();
    EXPECT_EQ(ServerModule::CanUnloadNow(), S_FALSE);
    // The lock is dropped directly through ServerModule, since the factory is already released.
    ServerModule::Unlock();
    EXPECT_EQ(ServerModule::CanUnloadNow(), S_OK);
}

} // namespace
