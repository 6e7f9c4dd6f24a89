// The class factory: plain creation, refusal of an outer object, and aggregation through the inner
// object's own IUnknown.
#include "platform/com/ObjectFactory.h"
#include "platform/com/ComObject.h"
#include "platform/com/ComPtr.h"
#include "platform/com/RefCount.h"

#include <gtest/gtest.h>

using namespace com;

namespace {

// The tests' own interface ID; Plain::Implements and Inner::QueryInterface compare against it.
const IID IID_IValue = MakeGuid("{3B1C9E52-7D4A-4F0B-8C21-5E6F7A8B9C0D}");

// Value tells which class answered: 1 for Plain and 2 for Aggregated.
class IValue : public IUnknown {
public:
    virtual int Value() = 0;

protected:
    // The destructor is protected, so a holder of an IValue pointer cannot delete the object and
    // must go through Release.
    ~IValue() = default;
};

// Counts destructor runs of both test classes; each test that reads it sets it to 0 first.
int g_destroyed = 0;

// Cannot be aggregated.
class Plain final : public ComObject<IValue> {
public:
    ~Plain() override { ++g_destroyed; }
    int Value() override { return 1; }

private:
    // IValue is the only interface Plain names here, so asking it for IID_IClassFactory is refused
    // with E_NOINTERFACE.
    bool Implements(const IID& iid) const override { return iid == IID_IValue; }
};

// Can live inside an outer object: IValue delegates to the controlling unknown, Inner owns the count.
class Aggregated final : public IValue {
public:
    // With no outer object the controlling unknown is the object's own Inner, so IValue's AddRef,
    // Release and QueryInterface reach Inner's count; with an outer object they all go to the
    // outer one.
    explicit Aggregated(IUnknown* outer)
        : m_outer(outer != nullptr ? outer : &m_inner)
    {
    }
    // This is the inner unknown that owns the lifetime; when aggregated, its Release is the one
    // that frees the object.
    IUnknown* NonDelegatingUnknown() { return &m_inner; }

    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        return m_outer->QueryInterface(iid, object);
    }
    std::uint32_t AddRef() override { return m_outer->AddRef(); }
    std::uint32_t Release() override { return m_outer->Release(); }
    int Value() override { return 2; }

private:
    // The destructor is private, so only the nested Inner, through Release, can delete the object.
    ~Aggregated() { ++g_destroyed; }

    class Inner final : public IUnknown {
    public:
        explicit Inner(Aggregated& owner)
            : m_owner(owner)
        {
        }
        // IUnknown is answered with Inner itself and not the outer object, which gives the inner
        // object an identity of its own; IValue is answered with the owner.
        HRESULT QueryInterface(const IID& iid, void** object) override
        {
            if (iid == IID_IUnknown)
                *object = static_cast<IUnknown*>(this);
            else if (iid == IID_IValue)
                *object = static_cast<IValue*>(&m_owner);
            else {
                *object = nullptr;
                return E_NOINTERFACE;
            }
            // The AddRef goes through the returned pointer: for IUnknown it counts on Inner, but
            // for IValue it is delegated, so the reference lands on the controlling unknown.
            static_cast<IUnknown*>(*object)->AddRef();
            return S_OK;
        }
        std::uint32_t AddRef() override { return m_refs.Increment(); }
        std::uint32_t Release() override
        {
            const std::uint32_t count = m_refs.Decrement();
            // At zero the whole Aggregated is deleted, and this Inner with it; that is why the
            // local count is returned rather than any member.
            if (count == 0)
                delete &m_owner;
            return count;
        }

    private:
        Aggregated& m_owner;
        RefCount m_refs;
    };

    // Inner only stores the reference to *this during construction and does not use it, so binding
    // it before the owner is fully built is harmless.
    Inner m_inner { *this };
    IUnknown* m_outer;
};

// An outer object that counts the references given to it and answers every interface itself.
class Outer final : public IUnknown {
public:
    // Every IID is answered with Outer itself plus an AddRef, so each delegated query shows up in
    // refs.
    HRESULT QueryInterface(const IID&, void** object) override
    {
        *object = this;
        AddRef();
        return S_OK;
    }
    std::uint32_t AddRef() override { return ++refs; }
    // Release never frees anything: Outer lives on the stack, starts at 1 for that owner, and refs
    // only lets the tests check that the counts balance.
    std::uint32_t Release() override { return --refs; }
    std::uint32_t refs = 1;
};

template <typename T> ComPtr<IClassFactory> Factory()
{
    return ComPtr<IClassFactory>::Attach(new ObjectFactory<T>());
}

} // namespace

// These are compile-time checks; the refusals in the tests below rely on Plain failing
// Aggregatable and Aggregated meeting it.
static_assert(Aggregatable<Aggregated>);
static_assert(!Aggregatable<Plain>);

TEST(ObjectFactoryTest, CreatesObjectsWithoutAnOuterObject)
{
    g_destroyed = 0;
    // The same body runs against both factory kinds.
    for (ComPtr<IClassFactory> factory : { Factory<Plain>(), Factory<Aggregated>() }) {
        ComPtr<IValue> value;
        ASSERT_EQ(factory->CreateInstance(nullptr, IID_IValue, value.ReceiveVoid()), S_OK);
        EXPECT_GT(value->Value(), 0);
        void* unknown = nullptr;
        // Asking for an interface the class lacks must fail and null the out-pointer; the object
        // built for the attempt must still be freed.
        EXPECT_EQ(factory->CreateInstance(nullptr, IID_IClassFactory, &unknown), E_NOINTERFACE);
        EXPECT_EQ(unknown, nullptr);
    }
    // Two classes times two objects each: the one handed out, freed when value goes out of scope,
    // and the one refused with E_NOINTERFACE.
    EXPECT_EQ(g_destroyed, 4) << "each object is freed: the one asked for and the refused one";
}

TEST(ObjectFactoryTest, RefusesOuterObjectsItCannotServe)
{
    Outer outer;
    struct Case {
        const char* label;
        ComPtr<IClassFactory> factory;
        const IID& iid;
    };
    // A class without aggregation is refused an outer object for any IID, and an aggregatable one
    // is refused it for any IID other than IUnknown.
    const Case cases[] = {
        { "class without aggregation, IUnknown", Factory<Plain>(), IID_IUnknown },
        { "class without aggregation, IValue", Factory<Plain>(), IID_IValue },
        { "aggregatable class asked for another interface than IUnknown", Factory<Aggregated>(), IID_IValue },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The out-pointer starts non-null, so the test proves the factory clears it on refusal.
        void* object = &outer;
        EXPECT_EQ(c.factory->CreateInstance(&outer, c.iid, &object), CLASS_E_NOAGGREGATION);
        EXPECT_EQ(object, nullptr);
        // A null out-pointer yields E_POINTER and not CLASS_E_NOAGGREGATION, so the pointer is
        // checked before the aggregation rule.
        EXPECT_EQ(c.factory->CreateInstance(&outer, c.iid, nullptr), E_POINTER);
    }
    // No refused call may leave a reference on the outer object.
    EXPECT_EQ(outer.refs, 1u);
}

TEST(ObjectFactoryTest, AggregatedObjectAnswersItsOwnUnknownAndDelegatesTheRest)
{
    g_destroyed = 0;
    Outer outer;
    ComPtr<IClassFactory> factory = Factory<Aggregated>();
    void* created = nullptr;
    // With an outer object and IID_IUnknown, the factory hands out the inner, non-delegating
    // unknown.
    ASSERT_EQ(factory->CreateInstance(&outer, IID_IUnknown, &created), S_OK);
    auto* inner = static_cast<IUnknown*>(created);
    // The inner object keeps only a raw pointer to its outer; a counted reference would form a
    // cycle that keeps both alive.
    EXPECT_EQ(outer.refs, 1u) << "creation holds no reference on the outer object";

    void* value = nullptr;
    // The query goes to Inner, but its AddRef through IValue is delegated, which raises outer.refs
    // from 1 to 2.
    ASSERT_EQ(inner->QueryInterface(IID_IValue, &value), S_OK);
    EXPECT_EQ(static_cast<IValue*>(value)->Value(), 2);
    EXPECT_EQ(outer.refs, 2u) << "the interface's reference goes to the outer object";
    void* viaInterface = nullptr;
    // Asking IValue for IUnknown is delegated to the outer object, so it yields the outer's
    // identity and not the inner's.
    ASSERT_EQ(static_cast<IValue*>(value)->QueryInterface(IID_IUnknown, &viaInterface), S_OK);
    EXPECT_EQ(viaInterface, &outer);
    static_cast<IValue*>(value)->Release();
    static_cast<IUnknown*>(viaInterface)->Release();
    EXPECT_EQ(outer.refs, 1u);

    EXPECT_EQ(g_destroyed, 0);
    // Only the inner unknown's count governs the object's lifetime: its last Release returns 0 and
    // runs the destructor exactly once.
    EXPECT_EQ(inner->Release(), 0u);
    EXPECT_EQ(g_destroyed, 1) << "releasing the inner unknown frees the object";
}
