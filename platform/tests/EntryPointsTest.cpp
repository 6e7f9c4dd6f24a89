// Binding entry point tables from a library: everything bound, or nothing and the missing name.
#include "platform/EntryPoints.h"
#include "platform/DynamicLibrary.h"
#include "platform/Paths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

using AddFn = int (*)(int, int);
using NameFn = const char* (*)();
using AbsentFn = void (*)();

int LocalAdd(int, int)
{
    return -1;
}
const char* LocalName()
{
    return "local";
}
void LocalAbsent() { }

// The slots a table binds, filled with local functions so that a failure must clear them.
struct Slots {
    AddFn add = &LocalAdd;
    NameFn name = &LocalName;
    AbsentFn absent = &LocalAbsent;
};

class EntryPointsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(library.Load(JoinPath(ProgramDir(), "libentry_points.so"))) << library.LastError();
    }

    DynamicLibrary library;
    Slots slots;
    std::string missing = "not set";
};

} // namespace

TEST_F(EntryPointsTest, BindsEveryEntryOfACompleteTable)
{
    const EntryPoint table[] = { { "EntryAdd", slots.add }, { "EntryName", slots.name } };
    ASSERT_TRUE(BindEntryPoints(library, table, missing));
    EXPECT_EQ(missing, "");
    ASSERT_NE(slots.add, &LocalAdd);
    EXPECT_EQ(slots.add(2, 3), 5);
    EXPECT_STREQ(slots.name(), "entry library");
}

TEST_F(EntryPointsTest, MissingEntryLeavesEveryPointerNull)
{
    // The entry the library lacks first, between the others and last: no slot stays bound either way.
    struct Case {
        const char* label;
        std::vector<EntryPoint> table;
    };
    const std::vector<Case> cases {
        { "first",
            { { "EntryAbsent", slots.absent }, { "EntryAdd", slots.add }, { "EntryName", slots.name } } },
        { "middle",
            { { "EntryAdd", slots.add }, { "EntryAbsent", slots.absent }, { "EntryName", slots.name } } },
        { "last",
            { { "EntryAdd", slots.add }, { "EntryName", slots.name }, { "EntryAbsent", slots.absent } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        slots = Slots {};
        missing = "not set";
        EXPECT_FALSE(BindEntryPoints(library, c.table, missing));
        EXPECT_EQ(missing, "EntryAbsent");
        EXPECT_EQ(slots.add, nullptr);
        EXPECT_EQ(slots.name, nullptr);
        EXPECT_EQ(slots.absent, nullptr);
    }
}

TEST_F(EntryPointsTest, UnloadedLibraryBindsNothing)
{
    library.Unload();
    const EntryPoint table[] = { { "EntryAdd", slots.add }, { "EntryName", slots.name } };
    EXPECT_FALSE(BindEntryPoints(library, table, missing));
    EXPECT_EQ(missing, "EntryAdd");
    EXPECT_EQ(slots.add, nullptr);
    EXPECT_EQ(slots.name, nullptr);
}
