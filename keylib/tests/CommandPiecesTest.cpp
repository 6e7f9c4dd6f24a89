// The raw commands a command-file transfer sends, recorded by a fake token API.
#include "keylib/Exports.h"
#include "keylib/TokenApi.h"
#include "keylib/tests/FakeTokenFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Every command the fake receives, in arrival order. SetUp clears it, so each test sees only its
// own commands.
std::vector<std::vector<std::uint8_t>> g_commands;

// Stands in for the command entry: it keeps a copy of the command bytes, fills the whole response
// buffer with 0xAB so that data a read copies out can be recognised, and returns 0x9000 as the
// status.
uint32_t RecordCommand(ZF_HANDLE, const unsigned char* command, uint32_t length, unsigned char* response,
    uint32_t* responseLength)
{
    g_commands.emplace_back(command, command + length);
    if (response != nullptr && responseLength != nullptr)
        std::memset(response, 0xAB, *responseLength);
    return 0x9000;
}

// Reads a big-endian 32-bit value from the four bytes starting at at; the bytes 00 00 10 64 give
// 4196.
uint32_t Read32(const std::vector<std::uint8_t>& command, std::size_t at)
{
    return uint32_t { command[at] } << 24 | uint32_t { command[at + 1] } << 16
        | uint32_t { command[at + 2] } << 8 | command[at + 3];
}

class CommandPiecesTest : public tesker::tests::FakeTokenFixture {
protected:
    void SetUp() override
    {
        FakeTokenFixture::SetUp();
        g_commands.clear();
        // Set after the base SetUp, as the fixture asks. The fixture's TearDown clears the whole
        // binding again.
        tesker::MutableToken().Usb_ZfKey_Command_Api = &RecordCommand;
    }
};

} // namespace

TEST_F(CommandPiecesTest, TenThousandBytesGoAsTwoWholePiecesAndTheRest)
{
    const std::vector<std::uint8_t> content(10000, 0x5A);
    ASSERT_EQ(tesker::WriteCommandFile("USBKey_WriteOffFile", key, 7, 100, content.data(), 10000), 0);
    ASSERT_EQ(g_commands.size(), 3u);
    // 10000 bytes written from offset 100 in pieces of at most 4096: offsets 100, 100+4096=4196
    // and 4196+4096=8292, with the last piece 10000-2*4096=1808 bytes long.
    const std::pair<uint32_t, uint32_t> expected[] = { { 100, 4096 }, { 4196, 4096 }, { 8292, 1808 } };
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& command = g_commands[i];
        EXPECT_EQ(std::vector<std::uint8_t>(command.begin(), command.begin() + 5),
            (std::vector<std::uint8_t> { 0x00, 0xD7, 0x00, 0x02, 0xFF }));
        EXPECT_EQ(Read32(command, 5), expected[i].first);
        EXPECT_EQ(Read32(command, 9), expected[i].second);
        // Each command is a 5-byte header, a 4-byte offset and a 4-byte length, followed by that
        // piece's data.
        EXPECT_EQ(command.size(), 13 + expected[i].second);
    }
}

TEST_F(CommandPiecesTest, ReadsUseThirteenByteCommands)
{
    std::vector<std::uint8_t> content(4096 + 10);
    const std::uint32_t length = 4096 + 10;
    // 4106 bytes are read as a 4096-byte piece at offset 0 and a 10-byte piece at offset 4096. A
    // read command carries no data, so every command is just the 13 header bytes.
    ASSERT_EQ(tesker::ReadCommandFile("USBKey_ReadFile", key, 2, 0, content.data(), &length), 0);
    ASSERT_EQ(g_commands.size(), 2u);
    for (const auto& command : g_commands) {
        EXPECT_EQ(command.size(), 13u);
        EXPECT_EQ(command[1], 0xB1);
        EXPECT_EQ(command[3], 0x01);
    }
    EXPECT_EQ(Read32(g_commands[1], 5), 4096u);
    EXPECT_EQ(Read32(g_commands[1], 9), 10u);
    EXPECT_EQ(content.back(), 0xAB);
}

TEST_F(CommandPiecesTest, CounterCommandsHaveTheirBytes)
{
    ASSERT_EQ(tesker::SetMaxLoginTimes(key, 5, 1), 0);
    ASSERT_EQ(g_commands.size(), 1u);
    EXPECT_EQ(
        g_commands[0], (std::vector<std::uint8_t> { 0x12, 0x08, 0x01, 0x00, 0x08, 5, 1, 5, 5, 0, 0, 0, 0 }));
    g_commands.clear();
    // A third argument of 2 is refused before any command is built, so nothing is recorded.
    EXPECT_EQ(tesker::SetMaxLoginTimes(key, 5, 2), 4103);
    EXPECT_TRUE(g_commands.empty());
}
