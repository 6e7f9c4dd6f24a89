// zfkey: factory state of new keys, insert and remove rules, show, provision failures.
#include "sim/usbkey/tests/KeyFixture.h"

#include "platform/FileIo.h"
#include "platform/Paths.h"
#include "platform/Process.h"

#include <cjson/cJSON.h>

#include <functional>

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

TEST_F(ZfKeyToolTest, SecretsComeFromAFileOrStandardInputNotTheCommandLine)
{
    const std::string secrets = "pin 1:11112222:3\r\n\nhidden-password hidden99\n";
    const std::string file = SecretsFile(secrets);
    const std::string err = m_sandbox.Path("zfkey.err");
    // As a shell runs it, for the redirection of standard input.
    auto throughShell = [&](const std::string& image) {
        platform::ChildProcess shell;
        return shell.StartTool("sh",
                   { "-c", "\"$0\" create \"$1\" --secrets - < \"$2\" 2> \"$3\"", Program("zfkey"), image,
                       file, err })
            ? shell.Wait()
            : -1;
    };
    struct Case {
        const char* name;
        std::function<int(const std::string& image)> create;
    };
    const Case cases[] = {
        { "a file",
            [&](const std::string& image) {
                return ZfKey({ "create", image, "--secrets", file });
            } },
        { "standard input", throughShell },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string image = m_sandbox.Path(std::string("s-") + c.name + ".zfk");
        ASSERT_EQ(c.create(image), 0) << platform::ReadWholeFile(err).value_or("");
        EXPECT_EQ(platform::ReadWholeFile(err), "");
        ASSERT_EQ(ZfKey({ "insert", image }), 0);
        ZF_HANDLE key = Connect();
        EXPECT_EQ(api->Usb_VerifyPinByID(key, 1, "11112222", 8), 0u);
        EXPECT_EQ(api->Usb_disk_zfUSB_Password_Verify(key, "hidden99", 1, 0), 0u);
        api->Usb_Disconnect(&key);
        m_handles.clear();
        ASSERT_EQ(ZfKey({ "remove" }), 0);
    }
    // The old flags still work, with a warning.
    ASSERT_EQ(
        ZfKey({ "create", m_sandbox.Path("flags.zfk"), "--pin", "1:11112222", "--hidden-password", "x" }), 0);
    const std::string warnings = platform::ReadWholeFile(m_sandbox.Path("zfkey.err")).value_or("");
    EXPECT_NE(warnings.find("warning: --pin"), std::string::npos) << warnings;
    EXPECT_NE(warnings.find("warning: --hidden-password"), std::string::npos) << warnings;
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
        { "PIN without a number",
            { "create", m_sandbox.Path("b.zfk"), "--secrets", SecretsFile("pin :1234") }, 2 },
        { "an unknown secret", { "create", m_sandbox.Path("b.zfk"), "--secrets", SecretsFile("puk 1234") },
            2 },
        { "a missing secrets file",
            { "create", m_sandbox.Path("b.zfk"), "--secrets", m_sandbox.Path("none") }, 2 },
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
