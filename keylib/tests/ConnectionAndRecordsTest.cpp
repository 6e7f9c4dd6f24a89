// Connection, records and data files through the exports, as a caller sees them.
#include "keylib/tests/TeskerFixture.h"

#include "platform/FileIo.h"
#include "platform/Paths.h"

#include <cstring>
#include <filesystem>
#include <optional>

class ConnectionTest : public TeskerFixture { };
class RecordsTest : public TeskerFixture { };

TEST_F(ConnectionTest, PresenceMonitorAndRemoval)
{
    uint32_t flag = 7;
    // flag starts at 7 so the test can tell that the call overwrote it.
    ASSERT_EQ(t.USBKey_IsConnected(h, &flag), 0);
    EXPECT_EQ(flag, 1u);
    EXPECT_EQ(t.USBKey_Monitor(h), 0);
    EXPECT_EQ(t.USBKey_IsConnected(nullptr, &flag), 4097);
    EXPECT_EQ(t.USBKey_Monitor(nullptr), 4097);

    // After the fixture removes the key, IsConnected still succeeds but reports 0, while Monitor
    // fails and logs its result line and a disconnect frame.
    ASSERT_EQ(ZfKey({ "remove" }), 0);
    flag = 7;
    ASSERT_EQ(t.USBKey_IsConnected(h, &flag), 0);
    EXPECT_EQ(flag, 0u);
    EXPECT_NE(t.USBKey_Monitor(h), 0);
    EXPECT_NE(LogText().find("rv = "), std::string::npos);
    EXPECT_NE(LogText().find("======>USBKey_Disconnect begin......"), std::string::npos);
}

TEST_F(ConnectionTest, LogHasTheFrameLinesAndNoPins)
{
    ASSERT_EQ(t.USBKey_UserLogin(h, "604060", 6), 0);
    const std::string log = LogText();
    EXPECT_NE(log.find("======>USBKey_UserLogin begin......\n"), std::string::npos);
    EXPECT_NE(log.find("======>USBKey_UserLogin end......\n"), std::string::npos);
    // Besides the export's own begin and end lines, each call is wrapped in these lock frame
    // lines, which are matched exactly as written.
    EXPECT_NE(log.find("===========>StdSemP tarnis  end"), std::string::npos);
    EXPECT_NE(log.find("===========>StdSemV tarnis end..."), std::string::npos);
    EXPECT_EQ(log.find("604060"), std::string::npos);
    // The PIN must not appear in the log, either as text or as its character codes written as
    // spaced hex bytes.
    EXPECT_EQ(log.find("36 30 34 30 36 30"), std::string::npos);
}

TEST_F(ConnectionTest, TheLogGoesWhereThisUserMayWriteIt)
{
    const std::string shared = m_sandbox.Path("sysroot/var/log/zflog");
    const std::string own = m_sandbox.Path("home/.local/state/velmora/Tesker.log");
    const auto logged = [](const std::string& file) {
        return platform::ReadWholeFile(file).value_or("").find("USBKey_IsConnected") != std::string::npos;
    };
    struct Case {
        const char* what;
        std::filesystem::perms folder;
        // std::nullopt means there is no log file in the shared folder before the call.
        std::optional<std::filesystem::perms> existingLog; // the log file there before, with this mode
        bool inShared;
        bool inOwn;
    };
    const Case cases[] = {
        { "writable log folder", std::filesystem::perms::owner_all, std::nullopt, true, false },
        { "writable log file", std::filesystem::perms::owner_all, std::filesystem::perms(0640), true, false },
        { "read-only log folder", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec,
            std::nullopt, false, true },
        { "read-only log file", std::filesystem::perms::owner_all, std::filesystem::perms(0440), false,
            true },
    };
    // Both log files are removed first, so a hit can only come from this case's single IsConnected
    // call.
    for (const Case& c : cases) {
        platform::RemoveFile(shared + "/Tesker.log");
        platform::RemoveFile(own);
        if (c.existingLog) {
            m_sandbox.WriteFile("sysroot/var/log/zflog/Tesker.log", "before\n");
            std::filesystem::permissions(shared + "/Tesker.log", *c.existingLog);
        }
        // Where the folder or the existing file cannot be written, the line goes to the user's own
        // state log instead of the shared one.
        std::filesystem::permissions(shared, c.folder);
        uint32_t flag = 0;
        ASSERT_EQ(t.USBKey_IsConnected(h, &flag), 0);
        EXPECT_EQ(logged(shared + "/Tesker.log"), c.inShared) << c.what;
        EXPECT_EQ(logged(own), c.inOwn) << c.what;
        // The folder is made writable again so that the next case can remove and create files in
        // it.
        std::filesystem::permissions(shared, std::filesystem::perms::owner_all);
    }
    // Without the log folder nothing is logged anywhere.
    std::filesystem::remove_all(shared);
    // With the shared folder gone, the log falls back nowhere: no own log is written and the
    // folder is not recreated.
    platform::RemoveFile(own);
    uint32_t flag = 0;
    ASSERT_EQ(t.USBKey_IsConnected(h, &flag), 0);
    EXPECT_FALSE(platform::FileExists(own));
    EXPECT_FALSE(platform::DirExists(shared));
}

TEST_F(RecordsTest, ReadWriteAndUpdateDocuments)
{
    const std::string document = R"({"NSRSBH":"91310000","Count":12,"Info":{"a":[1,2]}})";
    ASSERT_EQ(t.USBKey_WriteNSRXX(h, document.c_str(), static_cast<uint32_t>(document.size())), 0);
    struct Case {
        const char* member;
        int32_t result;
        const char* value;
    };
    // Member names match without regard to case. Numbers come back as their text, objects as
    // compact JSON, and a missing member gives -1 with the buffer left empty.
    const Case cases[] = {
        { "nsrsbh", 0, "91310000" },
        { "Count", 0, "12" },
        { "Info", 0, R"({"a":[1,2]})" },
        { "none", -1, "" },
    };
    for (const Case& c : cases) {
        char value[1500] = {};
        EXPECT_EQ(t.USBKey_ReadNSRXX(h, c.member, value), c.result) << c.member;
        EXPECT_STREQ(value, c.value);
    }

    const std::string user = R"({ "name" : "张三", "role" : "1" })";
    ASSERT_EQ(t.USBKey_WriteYHXX(h, user.c_str(), static_cast<uint32_t>(user.size())), 0);
    // Updating a member that is not there still succeeds, but the stored document is rewritten in
    // compact form, as the next check shows.
    EXPECT_EQ(t.USBKey_UpdateYHXX(h, "missing", "x"), 0);
    std::string stored;
    ReadFile(Connect(), "YHXX", stored);
    EXPECT_EQ(stored, R"({"name":"张三","role":"1"})");
    // The member name matches case-insensitively here too, so "ROLE" updates "role".
    EXPECT_EQ(t.USBKey_UpdateYHXX(h, "ROLE", "2"), 0);
    char value[1500] = {};
    EXPECT_EQ(t.USBKey_ReadYHXX(h, "role", value), 0);
    EXPECT_STREQ(value, "2");

    char ukbh[1500] = {};
    EXPECT_EQ(t.USBKey_ReadCCXX(h, "UKBH", ukbh), 0);
    EXPECT_STREQ(ukbh, "661234567890");
}

TEST_F(RecordsTest, InitialisingLeavesEmptyRecordsAndTheAdministrator)
{
    const uint8_t one = 1;
    const uint8_t zero = 0;
    const uint8_t two = 2;
    // Only 0 and 1 are accepted as the flag. A flag of 2, or a null handle, gives 4098.
    EXPECT_EQ(t.USBKey_InitIfCaData(h, &two), 4098);
    EXPECT_EQ(t.USBKey_InitIfCaData(nullptr, &one), 4098);
    EXPECT_EQ(t.USBKey_InitIfCaData(h, &zero), 0);
    ASSERT_EQ(t.USBKey_InitIfCaData(h, &one), 0);
    std::string nsrxx, kprxx;
    ReadFile(Connect(), "NSRXX", nsrxx);
    // After initialising, NSRXX holds a single NUL byte, which is not a document, so any member
    // read gives -1.
    EXPECT_EQ(nsrxx, std::string(1, '\0'));
    char value[1500] = {};
    EXPECT_EQ(t.USBKey_ReadNSRXX(h, "a", value), -1);
    ReadFile(Connect(), "KPRXX", kprxx);
    // KPRXX holds a 126-byte issuer template whose last byte is NUL.
    EXPECT_EQ(kprxx.size(), 126u);
    EXPECT_EQ(kprxx.back(), '\0');
    EXPECT_EQ(kprxx.substr(0, 38), R"({"KPRXX":[{"KPRMC":"","KPRDM":"","KPRM)");
}

TEST_F(RecordsTest, DataFilesAndIndexChecks)
{
    const uint8_t data[] = { 1, 2, 3, 4, 5 };
    ASSERT_EQ(t.USBKey_WriteData(h, 3, data, sizeof data), 0);
    uint8_t read[512] = {};
    uint32_t length = 0;
    ASSERT_EQ(t.USBKey_ReadData(h, 3, read, &length), 0);
    EXPECT_EQ(length, 5u);
    EXPECT_EQ(std::memcmp(read, data, 5), 0);
    length = 0;
    // A null buffer still reports the stored length, here 5.
    ASSERT_EQ(t.USBKey_ReadData(h, 3, nullptr, &length), 0);
    EXPECT_EQ(length, 5u);

    struct Case {
        uint32_t index;
        const char* message;
    };
    // Each refused index range logs its own fixed message, which is matched exactly as it is
    // written: 4 and 15 share one message, and 16 gets another.
    for (const Case& c : { Case { 4, "dwIndex>=4 ......" }, Case { 15, "dwIndex>=4 ......" },
             Case { 16, "dwIndex>2 ......" } }) {
        EXPECT_EQ(t.USBKey_ReadData(h, c.index, read, &length), 4097);
        EXPECT_NE(LogText().find(c.message), std::string::npos) << c.index;
    }
    EXPECT_EQ(t.USBKey_WriteData(h, 16, data, 5), 4097);
    EXPECT_NE(LogText().find("dwIndex>16 ......"), std::string::npos);
    // The Ex variants refuse index 2 but accept index 1.
    EXPECT_EQ(t.USBKey_WriteDataEx(h, 2, data, 5), 4097);
    ASSERT_EQ(t.USBKey_WriteDataEx(h, 1, data, 5), 0);
    ASSERT_EQ(t.USBKey_ReadDataEx(h, 1, read, &length), 0);
    EXPECT_EQ(length, 5u);
}

TEST_F(RecordsTest, RovaInDataIsAddressedUpTo2048)
{
    ASSERT_EQ(t.USBKey_CreateRovaInData(h), 0);
    ASSERT_EQ(t.USBKey_CreateRovaInData(h), 0) << "an existing file is fine";
    const std::string bytes(49, 'r');
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    // Offset 2000 with 48 bytes ends exactly at 2048. With 49 bytes it would end at 2049 and is
    // refused.
    EXPECT_EQ(t.USBKey_WriteRovaInData(h, 2000, data, 48), 0);
    EXPECT_EQ(t.USBKey_WriteRovaInData(h, 2000, data, 49), 4097);
    // 0xFFFFFFF0 + 48 wraps past 32 bits to a small value, and the call is still refused, so the
    // limit check does not pass on a wrapped sum.
    EXPECT_EQ(t.USBKey_WriteRovaInData(h, 0xFFFFFFF0u, data, 48), 4097);
    EXPECT_EQ(t.USBKey_WriteRovaInData(h, 0, nullptr, 1), 4097);
    uint8_t read[64] = {};
    uint32_t wanted = 48;
    ASSERT_EQ(t.USBKey_ReadRovaInData(h, 2000, read, &wanted), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(read), 48), std::string(48, 'r'));
    wanted = 49;
    // Reads are held to the same 2048 end as writes.
    EXPECT_EQ(t.USBKey_ReadRovaInData(h, 2000, read, &wanted), 4097);
}

TEST_F(RecordsTest, Data4AndVersion)
{
    // 59392 bytes is 14.5 blocks of 4096, so the last block is only half used.
    const std::string content(59392, 'd');
    ASSERT_EQ(t.USBKey_WriteData4(h, reinterpret_cast<const uint8_t*>(content.data()), 59392), 0);
    std::string read(59392, '\0');
    uint32_t length = 0;
    ASSERT_EQ(t.USBKey_ReadData4(h, reinterpret_cast<uint8_t*>(read.data()), &length), 0);
    EXPECT_EQ(length, 59392u);
    EXPECT_EQ(read, content);
    // Unlike ReadData, a null buffer here reports a length of 0 rather than the stored size.
    ASSERT_EQ(t.USBKey_ReadData4(h, nullptr, &length), 0);
    EXPECT_EQ(length, 0u);

    uint8_t version[1024];
    std::memset(version, 'x', sizeof version);
    // version is filled with 'x' first, so an untouched first byte proves that nothing was copied.
    ASSERT_EQ(t.USBKey_ReadSet(h, version, 0), 0);
    EXPECT_EQ(version[0], 'x') << "no \"Version\" file: nothing copied";
    EXPECT_NE(LogText().find("no file"), std::string::npos);
    ASSERT_EQ(t.USBKey_WriteSet(h, reinterpret_cast<const uint8_t*>("v1.2"), 4), 0);
    ASSERT_EQ(t.USBKey_ReadSet(h, version, 0), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(version), 4), "v1.2");
    // WriteSet logs its frame under the name USBKey_SetVersion.
    EXPECT_NE(LogText().find("======>USBKey_SetVersion end......"), std::string::npos);
}

TEST_F(RecordsTest, CommandFilesRoundTripAcrossPieces)
{
    std::string content(10000, '\0');
    // i*7 truncated to a byte gives varied content, so a piece written at the wrong offset or in
    // the wrong order would change the bytes read back.
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i * 7);
    const auto* data = reinterpret_cast<const uint8_t*>(content.data());
    ASSERT_EQ(t.USBKey_WriteFile(h, 2, data, 10000), 0);
    ASSERT_EQ(t.USBKey_WriteOffFile(h, 7, 100, data, 5000), 0);
    std::string read(10000, '\0');
    uint32_t length = 10000;
    ASSERT_EQ(t.USBKey_ReadFile(h, 2, reinterpret_cast<uint8_t*>(read.data()), &length), 0);
    EXPECT_EQ(read, content);
    length = 5000;
    ASSERT_EQ(t.USBKey_ReadOffFile(h, 7, 100, reinterpret_cast<uint8_t*>(read.data()), &length), 0);
    EXPECT_EQ(read.substr(0, 5000), content.substr(0, 5000));
    // Index 2 is accepted for command files, but index 3 is refused and logged.
    EXPECT_EQ(t.USBKey_WriteFile(h, 3, data, 10), 4097);
    EXPECT_NE(LogText().find(" error dwIndex ......"), std::string::npos);
    // 6291457 is 6*1024*1024+1, one byte over the largest length that is accepted.
    length = 6291457;
    EXPECT_EQ(t.USBKey_ReadFile(h, 2, reinterpret_cast<uint8_t*>(read.data()), &length), 4097);
}
