// Tesker against a freshly made key.
#include "keylib/tests/TeskerFixture.h"

#include "platform/FileIo.h"

void TeskerFixture::SetUp()
{
    KeyFixture::SetUp();
    // The log folder sits under the sandbox's sysroot, where LogText reads Tesker.log.
    m_sandbox.MakeDir("sysroot/var/log/zflog");
    ASSERT_TRUE(t.library.IsLoaded()) << "libTesker.so did not load";
    // The key gets a fixed number and chip id, then the library connects to it; h stays null if
    // Connect fails.
    image = InsertNewKey({ "--ukbh", "661234567890", "--chip-id", "0a1b2c3d4e5f6071" });
    ASSERT_EQ(t.USBKey_Connect(0, 0, &h), 0);
}

void TeskerFixture::TearDown()
{
    // Only a handle that Connect filled is disconnected; Disconnect takes its address.
    if (h != nullptr)
        t.USBKey_Disconnect(&h);
    KeyFixture::TearDown();
}

std::string TeskerFixture::LogText() const
{
    return platform::ReadWholeFile(m_sandbox.Path("sysroot/var/log/zflog/Tesker.log")).value_or("");
}

std::vector<std::uint8_t> TeskerFixture::Counter()
{
    std::vector<std::uint8_t> response;
    ZF_HANDLE handle = Connect();
    // Counter sends its own five-byte command on a separate connection and expects status 0x9000
    // with 8 bytes, reading the key directly rather than through the library.
    EXPECT_EQ(Command(handle, { 0x12, 0x08, 0x00, 0x00, 0x08 }, &response, 8), 0x9000u);
    return response;
}
