// zfkey: factory state of new keys, insert and remove rules, show, provision failures.
#include "sim/usbkey/tests/KeyFixture.h"

#include "platform/FileIo.h"
#include "platform/Paths.h"

#include <cjson/cJSON.h>

using ZfKeyToolTest = KeyFixture;

TEST_F(ZfKeyToolTest, NewKeyCarriesItsFactoryDocumentAndDefaults)
{
    InsertNewKey({ "--ukbh", "661234567890", "--chip-id", "0102030405060708" });
    ZF_HANDLE key = Connect();
    std::string document;
    ASSERT_EQ(ReadFile(key, "CCXX", document, 1500), 0u);
    cJSON* json = cJSON_Parse(document.c_str());
    ASSERT_NE(json, nullptr) << document;
    const cJSON* ukbh = cJSON_GetObjectItemCaseSensitive(json, "UKBH");
    ASSERT_TRUE(cJSON_IsString(ukbh));
    EXPECT_STREQ(ukbh->valuestring, "661234567890");
    EXPECT_STREQ(cJSON_GetObjectItemCaseSensitive(json, "CHIPID")->valuestring, "0102030405060708");
    cJSON_Delete(json);

    for (const auto& [number, pin] : std::vector<std::pair<uint32_t, std::string>> { { 1, "604060" },
             { 2, "604060" }, { 9, "352935" }, { 17, "517263" }, { 18, "604060" }, { 21, "604060" } })
        EXPECT_EQ(api->Usb_VerifyPinByID(key, number, pin.c_str(), static_cast<uint32_t>(pin.size())), 0u)
            << number;

    std::string state;
    ASSERT_EQ(ZfKey({ "show" }, &state), 0);
    EXPECT_NE(state.find("login counter: 0601060600000000"), std::string::npos) << state;
    EXPECT_NE(state.find("chip id: 0102030405060708"), std::string::npos) << state;
    EXPECT_NE(state.find("CCXX"), std::string::npos) << state;
    EXPECT_EQ(state.find("604060"), std::string::npos) << "no PIN is shown";
}

TEST_F(ZfKeyToolTest, CommandsRefuseWhatTheyCannotDo)
{
    std::string image = MakeKey("a.zfk");
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        int exitCode;
    };
    const Case cases[] = {
        { "create over an existing image", { "create", image }, 1 },
        { "chip id of the wrong length", { "create", m_sandbox.Path("b.zfk"), "--chip-id", "0102" }, 2 },
        { "PIN without a number", { "create", m_sandbox.Path("b.zfk"), "--pin", ":1234" }, 2 },
        { "unknown option", { "create", m_sandbox.Path("b.zfk"), "--colour", "red" }, 2 },
        { "remove with no key inserted", { "remove" }, 1 },
        { "show with no key inserted", { "show" }, 1 },
        { "insert a missing image", { "insert", m_sandbox.Path("none.zfk") }, 1 },
        { "provision from a folder without the set", { "provision", image, m_sandbox.MakeDir("empty") }, 1 },
        { "unknown command", { "eject" }, 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ZfKey(c.arguments), c.exitCode);
    }
    EXPECT_FALSE(platform::FileExists(m_sandbox.Path("b.zfk")));
    ASSERT_EQ(ZfKey({ "insert", image }), 0);
    EXPECT_EQ(ZfKey({ "insert", image }), 1) << "one key at a time";
}

TEST_F(ZfKeyToolTest, InsertByMovingTakesTheImageAndRemoveKeepsTheState)
{
    std::string image = MakeKey("moved.zfk");
    ASSERT_EQ(ZfKey({ "insert", image, "--move" }), 0);
    EXPECT_FALSE(platform::FileExists(image));
    ZF_HANDLE key = Connect();
    ASSERT_EQ(WriteFile(key, "JKXX", "{\"a\":1}"), 0u);
    ASSERT_EQ(ZfKey({ "remove", "--to", image }), 0);
    std::string state;
    ASSERT_EQ(ZfKey({ "show", image }, &state), 0);
    EXPECT_NE(state.find("JKXX"), std::string::npos) << state;
    ASSERT_EQ(ZfKey({ "insert", image }), 0);
    key = Connect();
    std::string data;
    ASSERT_EQ(ReadFile(key, "JKXX", data), 0u);
    EXPECT_EQ(data, "{\"a\":1}");
    // Without a destination the slot copy is dropped; the image given to insert stays as it was.
    ASSERT_EQ(ZfKey({ "remove" }), 0);
    EXPECT_FALSE(platform::FileExists(SlotImage()));
    EXPECT_TRUE(platform::FileExists(image));
}
