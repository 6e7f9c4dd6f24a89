// Registry calls on the in-memory registry: values, access rights, enumeration, deletion, HKCR, limits.
#include "platform/Registry.h"
#include "platform/tests/RegistryTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform::reg;
using namespace platform::reg::test;

namespace {

// Each test runs on the in-memory registry. TearDown switches back to the stored one for the tests
// that follow in the same run.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override { UseInMemoryRegistry(); }
    void TearDown() override { UseStoredRegistry(); }

    // Creates a key and returns it open. It uses EXPECT rather than ASSERT because gtest's ASSERT
    // macros only work in functions returning void; on failure it records the error and returns an
    // unopened Key.
    static Key Make(Hive hive, const std::string& path)
    {
        Key key;
        EXPECT_EQ(Key::Create(hive, path, key), kSuccess) << path;
        return key;
    }
};

} // namespace

TEST_F(RegistryTest, ValuesAreStoredAndReadWithoutLetterCase)
{
    Key key = Make(Hive::CurrentUser, "Software\\Velmora\\Test");
    ASSERT_EQ(key.SetString("", "default text"), kSuccess);
    ASSERT_EQ(key.SetString("Name", "first"), kSuccess);
    // Setting "NAME" replaces the value "Name" instead of adding one, and the listing below shows
    // that the first spelling is kept.
    ASSERT_EQ(key.SetString("NAME", "second"), kSuccess);
    ASSERT_EQ(key.SetDword("Count", 42), kSuccess);

    Key read;
    // The path is opened in a different letter case from the one used to create it, and with read
    // rights only.
    ASSERT_EQ(Key::Open(Hive::CurrentUser, "software\\VELMORA\\test", kRead, read), kSuccess);
    std::string text;
    std::uint32_t number = 0;
    EXPECT_EQ(read.QueryString("", text), kSuccess);
    EXPECT_EQ(text, "default text");
    EXPECT_EQ(read.QueryString("name", text), kSuccess);
    EXPECT_EQ(text, "second");
    EXPECT_EQ(read.QueryDword("COUNT", number), kSuccess);
    EXPECT_EQ(number, 42u);
    Value value;
    EXPECT_EQ(read.QueryValue("Count", value), kSuccess);
    EXPECT_EQ(value.type, ValueType::Dword);
    // Value names are listed in creation order, so the default value "" comes first because it was
    // set first.
    EXPECT_EQ(ValueNames(Hive::CurrentUser, "Software\\Velmora\\Test"),
        (std::vector<std::string> { "", "Name", "Count" }));

    struct Case {
        const char* name;
        bool asNumber;
        long expected;
    };
    // Reading a value as the wrong type gives kUnsupportedType, while a missing value gives
    // kFileNotFound for either type.
    const Case errors[] = {
        { "Count", false, kUnsupportedType },
        { "Name", true, kUnsupportedType },
        { "Missing", false, kFileNotFound },
        { "Missing", true, kFileNotFound },
    };
    for (const Case& c : errors)
        EXPECT_EQ(c.asNumber ? read.QueryDword(c.name, number) : read.QueryString(c.name, text), c.expected)
            << c.name;
    // Path answers the path exactly as it was passed to Open, not the stored spelling.
    EXPECT_EQ(read.Path(), "software\\VELMORA\\test");
}

TEST_F(RegistryTest, OpenAndCreateFollowThePathRules)
{
    // As a C++ literal this is A, two backslashes, B and a trailing backslash. Create still makes
    // the two keys A and B, as the opens below show.
    Make(Hive::LocalMachine, "A\\\\B\\");
    Key key;
    struct Case {
        const char* path;
        long expected;
    };
    // Leading and trailing separators are ignored, names match in any case and the empty path
    // opens the hive root. A newline inside a name is refused as an invalid parameter.
    const Case cases[] = {
        { "A\\B", kSuccess },
        { "\\A\\B\\", kSuccess },
        { "a", kSuccess },
        { "", kSuccess },
        { "A\\C", kFileNotFound },
        { "B", kFileNotFound },
        { "A\\bad\nname", kInvalidParameter },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Key::Open(Hive::LocalMachine, c.path, kRead, key), c.expected) << c.path;
    // The same path in the other hive does not exist, because each hive is its own tree.
    EXPECT_EQ(Key::Open(Hive::CurrentUser, "A\\B", kRead, key), kFileNotFound);
    // A failed Open leaves the Key not open.
    EXPECT_FALSE(key.IsOpen());
}

TEST_F(RegistryTest, AccessRightsOfTheOpenKeyAreEnforced)
{
    // Make returns a temporary handle, used once here to set a value in Rights\Sub.
    Make(Hive::CurrentUser, "Rights\\Sub").SetString("v", "x");
    struct Case {
        unsigned access;
        long query, set, create, enumerateKeys, enumerateValues, remove;
    };
    // Each row gives, for one access mask, the result of query, set, create subkey, enumerate
    // subkeys, enumerate values and delete value. kQueryValue may list values but not subkeys, and
    // kWrite may change values but not read them.
    const Case cases[] = {
        { kRead, kSuccess, kAccessDenied, kAccessDenied, kSuccess, kSuccess, kAccessDenied },
        { kQueryValue, kSuccess, kAccessDenied, kAccessDenied, kAccessDenied, kSuccess, kAccessDenied },
        { kWrite, kAccessDenied, kSuccess, kSuccess, kAccessDenied, kAccessDenied, kSuccess },
        { kAllAccess, kSuccess, kSuccess, kSuccess, kSuccess, kSuccess, kSuccess },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.access);
        Key key;
        // The handle under test is opened first, and "w" is then set through a separate all-access
        // handle, which also restores "w" if the previous round deleted it.
        ASSERT_EQ(Key::Open(Hive::CurrentUser, "Rights", c.access, key), kSuccess);
        Make(Hive::CurrentUser, "Rights").SetString("w", "y");
        std::string text;
        Key sub;
        EXPECT_EQ(key.QueryString("w", text), c.query);
        EXPECT_EQ(key.SetString("w", "z"), c.set);
        EXPECT_EQ(key.CreateSubKey("New", sub), c.create);
        EXPECT_EQ(key.EnumSubKey(0, text), c.enumerateKeys);
        EXPECT_EQ(key.EnumValue(0, text), c.enumerateValues);
        EXPECT_EQ(key.DeleteValue("w"), c.remove);
        // A subkey opened from any handle has the rights asked for it.
        EXPECT_EQ(key.OpenSubKey("Sub", kRead, sub), kSuccess);
        // sub was opened with kRead only, so its write is refused whatever rights key has.
        EXPECT_EQ(sub.SetString("v", "no"), kAccessDenied);
    }
}

TEST_F(RegistryTest, AKeyThatIsNotOpenIsAnInvalidHandle)
{
    // This Key was default-constructed and never opened, so every call on it, read or write,
    // answers kInvalidHandle.
    Key key;
    std::string text;
    std::uint32_t number = 0;
    Key sub;
    EXPECT_EQ(key.QueryString("", text), kInvalidHandle);
    EXPECT_EQ(key.QueryDword("", number), kInvalidHandle);
    EXPECT_EQ(key.SetString("", "x"), kInvalidHandle);
    EXPECT_EQ(key.SetDword("", 1), kInvalidHandle);
    EXPECT_EQ(key.DeleteValue(""), kInvalidHandle);
    EXPECT_EQ(key.EnumSubKey(0, text), kInvalidHandle);
    EXPECT_EQ(key.EnumValue(0, text), kInvalidHandle);
    EXPECT_EQ(key.OpenSubKey("x", kRead, sub), kInvalidHandle);
    EXPECT_EQ(key.CreateSubKey("x", sub), kInvalidHandle);
}

TEST_F(RegistryTest, SubKeysAreListedWithoutLetterCaseAndValuesInCreationOrder)
{
    Key root = Make(Hive::LocalMachine, "Enum");
    // "Alpha" and "ALPHA" name the same key, so four creations give three subkeys, listed under
    // the first spelling.
    for (const char* name : { "beta", "Alpha", "gamma", "ALPHA" }) {
        Key sub;
        ASSERT_EQ(root.CreateSubKey(name, sub), kSuccess);
    }
    for (const char* name : { "z", "a", "m" })
        ASSERT_EQ(root.SetDword(name, 1), kSuccess);
    // Subkeys come back sorted without regard to case (Alpha, beta, gamma), while values keep
    // creation order (z, a, m).
    EXPECT_EQ(
        SubKeyNames(Hive::LocalMachine, "Enum"), (std::vector<std::string> { "Alpha", "beta", "gamma" }));
    EXPECT_EQ(ValueNames(Hive::LocalMachine, "Enum"), (std::vector<std::string> { "z", "a", "m" }));
    std::string name;
    // Index 3 is one past the last of three entries, so both enumerations end with kNoMoreItems.
    EXPECT_EQ(root.EnumSubKey(3, name), kNoMoreItems);
    EXPECT_EQ(root.EnumValue(3, name), kNoMoreItems);
}

TEST_F(RegistryTest, DeletionOfValuesKeysAndTrees)
{
    Key top = Make(Hive::CurrentUser, "Del\\Mid\\Leaf");
    ASSERT_EQ(top.SetString("v", "x"), kSuccess);
    // Deleting "V" removes "v", so the second delete finds nothing.
    EXPECT_EQ(top.DeleteValue("V"), kSuccess);
    EXPECT_EQ(top.DeleteValue("v"), kFileNotFound);

    struct Case {
        bool tree;
        const char* path;
        long expected;
    };
    // Plain DeleteKey refuses a key that has subkeys, both calls refuse the hive root and a
    // missing key gives kFileNotFound. The leaf is then deleted through a lowercase path, so
    // deleting it again fails.
    const Case cases[] = {
        { false, "Del\\Mid", kAccessDenied }, // has a subkey
        { false, "Del\\Nope", kFileNotFound },
        { true, "Del\\Nope", kFileNotFound },
        { false, "", kAccessDenied }, // a hive itself
        { true, "", kAccessDenied },
        { false, "Del\\Mid\\leaf", kSuccess },
        { false, "Del\\Mid\\Leaf", kFileNotFound },
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            c.tree ? DeleteTree(Hive::CurrentUser, c.path) : DeleteKey(Hive::CurrentUser, c.path), c.expected)
            << c.tree << " " << c.path;

    // Make creates Del\Mid again with A\B below it. mid is then reopened on Del\Mid itself, so it
    // holds a handle to the key about to be deleted.
    Key mid = Make(Hive::CurrentUser, "Del\\Mid\\A\\B");
    ASSERT_EQ(Key::Open(Hive::CurrentUser, "Del\\Mid", kAllAccess, mid), kSuccess);
    // DeleteTree accepts the path in any case, removes the whole subtree and leaves the parent Del
    // in place.
    EXPECT_EQ(DeleteTree(Hive::CurrentUser, "del\\mid"), kSuccess);
    Key gone;
    EXPECT_EQ(Key::Open(Hive::CurrentUser, "Del\\Mid\\A", kRead, gone), kFileNotFound);
    EXPECT_EQ(Key::Open(Hive::CurrentUser, "Del", kRead, gone), kSuccess);

    // The handle outlives its key.
    std::string text;
    Key sub;
    // mid is still an open handle, so calls through it now answer kKeyDeleted rather than
    // kInvalidHandle.
    EXPECT_EQ(mid.QueryString("", text), kKeyDeleted);
    EXPECT_EQ(mid.SetString("", "x"), kKeyDeleted);
    EXPECT_EQ(mid.EnumSubKey(0, text), kKeyDeleted);
    EXPECT_EQ(mid.CreateSubKey("x", sub), kKeyDeleted);
    EXPECT_EQ(mid.OpenSubKey("A", kRead, sub), kKeyDeleted);
}

TEST_F(RegistryTest, ClassesRootMergesUserOverMachine)
{
    // Machine and user both have CLSID\{A}, only the user has {B} and only the machine has {C}.
    Make(Hive::LocalMachine, "Software\\Classes\\CLSID\\{A}\\InprocServer32").SetString("", "machine-a.so");
    Make(Hive::LocalMachine, "Software\\Classes\\CLSID\\{A}\\InprocServer32")
        .SetString("ThreadingModel", "Both");
    Make(Hive::CurrentUser, "Software\\Classes\\CLSID\\{A}\\InprocServer32").SetString("", "user-a.so");
    Make(Hive::CurrentUser, "Software\\Classes\\CLSID\\{B}").SetString("", "user-b");
    Make(Hive::LocalMachine, "Software\\Classes\\CLSID\\{C}").SetString("", "machine-c");

    // The merged listing holds each name once, {A} included.
    EXPECT_EQ(SubKeyNames(Hive::ClassesRoot, "CLSID"), (std::vector<std::string> { "{A}", "{B}", "{C}" }));

    struct Case {
        const char* path;
        const char* name;
        const char* expected;
    };
    const Case reads[] = {
        { "CLSID\\{A}\\InprocServer32", "", "user-a.so" },
        { "CLSID\\{A}\\InprocServer32", "ThreadingModel",
            "<none>" }, // the user's key hides the machine's values
        { "clsid\\{b}", "", "user-b" },
        { "CLSID\\{C}", "", "machine-c" },
    };
    for (const Case& c : reads)
        EXPECT_EQ(ReadText(Hive::ClassesRoot, c.path, c.name), c.expected) << c.path;

    // New keys go to the machine's classes; values of a key the user has go to the user's.
    Key created;
    // The key exists in neither hive, so Create through HKCR places it in the machine's
    // Software\Classes.
    ASSERT_EQ(Key::Create(Hive::ClassesRoot, "Morrow.Test.1\\CLSID", created), kSuccess);
    ASSERT_EQ(created.SetString("", "{D}"), kSuccess);
    EXPECT_EQ(ReadText(Hive::LocalMachine, "Software\\Classes\\Morrow.Test.1\\CLSID", ""), "{D}");
    EXPECT_EQ(ReadText(Hive::CurrentUser, "Software\\Classes\\Morrow.Test.1\\CLSID", ""), "<none>");
    Key b;
    // {B} exists in the user's classes, so writing through HKCR changes the user's copy.
    ASSERT_EQ(Key::Open(Hive::ClassesRoot, "CLSID\\{B}", kAllAccess, b), kSuccess);
    ASSERT_EQ(b.SetString("", "user-b2"), kSuccess);
    EXPECT_EQ(ReadText(Hive::CurrentUser, "Software\\Classes\\CLSID\\{B}", ""), "user-b2");
    EXPECT_EQ(ReadText(Hive::LocalMachine, "Software\\Classes\\CLSID\\{B}", ""), "<none>");

    // Deleting through HKCR removes the user's key first and shows the machine's again.
    EXPECT_EQ(DeleteTree(Hive::ClassesRoot, "CLSID\\{A}"), kSuccess);
    // Once the first DeleteTree removed the user's {A}, the machine's {A} shows through HKCR
    // again; the second DeleteTree removes that one too.
    EXPECT_EQ(ReadText(Hive::ClassesRoot, "CLSID\\{A}\\InprocServer32", ""), "machine-a.so");
    EXPECT_EQ(DeleteTree(Hive::ClassesRoot, "CLSID\\{A}"), kSuccess);
    Key gone;
    EXPECT_EQ(Key::Open(Hive::ClassesRoot, "CLSID\\{A}", kRead, gone), kFileNotFound);
}

TEST_F(RegistryTest, NamesAndValuesUpToTheWindowsLimits)
{
    // The name is 255 copies of one multibyte character, so it is far longer than 255 bytes but
    // only 255 characters.
    const std::string cjk255 = [] {
        std::string s;
        for (int i = 0; i < 255; ++i)
            s += "名";
        return s;
    }();
    struct Case {
        std::string keyName;
        long expected;
    };
    // A key name may have up to 255 characters, counted as characters rather than bytes, and one
    // more gives kInvalidParameter.
    const Case keys[] = {
        { std::string(255, 'k'), kSuccess },
        { cjk255, kSuccess },
        { std::string(256, 'k'), kInvalidParameter },
        { cjk255 + "x", kInvalidParameter },
    };
    for (const Case& c : keys) {
        Key key;
        EXPECT_EQ(Key::Create(Hive::CurrentUser, "Long\\" + c.keyName, key), c.expected) << c.keyName.size();
        if (c.expected == kSuccess) {
            EXPECT_EQ(Key::Open(Hive::CurrentUser, "Long\\" + c.keyName, kRead, key), kSuccess);
        }
    }

    Key key = Make(Hive::CurrentUser, "Long");
    // A value name may have 16383 characters, and one more is refused. A value of 1 << 20 =
    // 1048576 bytes is stored and read back whole.
    const std::string longName(16383, 'v');
    const std::string bigValue(1 << 20, 'd');
    EXPECT_EQ(key.SetString(longName, bigValue), kSuccess);
    EXPECT_EQ(key.SetString(longName + "v", "x"), kInvalidParameter);
    std::string text;
    EXPECT_EQ(key.QueryString(longName, text), kSuccess);
    EXPECT_EQ(text, bigValue);
}

TEST_F(RegistryTest, AFreshInMemoryRegistryIsEmpty)
{
    Make(Hive::CurrentUser, "Temp");
    // Calling UseInMemoryRegistry again starts a new, empty registry, so the key just made is
    // gone.
    UseInMemoryRegistry();
    Key key;
    EXPECT_EQ(Key::Open(Hive::CurrentUser, "Temp", kRead, key), kFileNotFound);
}
