// Invoice stores in the hidden area, chip functions, the clock and the certificate lock.
#include "keylib/tests/TeskerFixture.h"

#include <cstring>

class InvoiceStoreTest : public TeskerFixture { };
class DeviceTest : public TeskerFixture { };

TEST_F(InvoiceStoreTest, InvoiceNumbersRoundTripAndLimits)
{
    std::string numbers(5000, '\0');
    for (std::size_t i = 0; i < numbers.size(); ++i)
        numbers[i] = static_cast<char>('0' + i % 10);
    ASSERT_EQ(t.USBKey_WriteFPHM(h, reinterpret_cast<const uint8_t*>(numbers.data()), 5000), 0);
    uint32_t length = 0;
    ASSERT_EQ(t.USBKey_ReadFPHM(h, nullptr, &length), 0);
    EXPECT_EQ(length, 5000u);
    std::string read(5000, '\0');
    ASSERT_EQ(t.USBKey_ReadFPHM(h, reinterpret_cast<uint8_t*>(read.data()), &length), 0);
    EXPECT_EQ(read, numbers);

    // Block 3 holds the last 904 bytes, then zeros.
    ZF_HANDLE handle = Connect();
    // The raw hidden-area read needs this password verified first.
    ASSERT_EQ(api->Usb_disk_zfUSB_Password_Verify(handle, "30583058", 1, 0), 0u);
    std::string block(4096, 'x');
    ASSERT_EQ(
        api->Usb_disk_zfUSB_ReadHideDisk(handle, 3, 1, reinterpret_cast<unsigned char*>(block.data())), 0u);
    // 5000 bytes in 4096-byte blocks leave 5000-4096=904 bytes for this block; the rest of the
    // block reads as zeros.
    EXPECT_EQ(block.substr(0, 904), numbers.substr(4096));
    EXPECT_EQ(block.substr(904), std::string(4096 - 904, '\0'));

    const std::string full(204800, 'n');
    // 204800 bytes, 50 blocks of 4096, is the most that is accepted; one byte more is refused.
    EXPECT_EQ(t.USBKey_WriteFPHM(h, reinterpret_cast<const uint8_t*>(full.data()), 204800), 0);
    EXPECT_EQ(t.USBKey_WriteFPHM(h, reinterpret_cast<const uint8_t*>(full.data()), 204801), 4097);
    ASSERT_EQ(t.USBKey_ReadFPHM(h, nullptr, &length), 0);
    EXPECT_EQ(length, 204800u);
}

TEST_F(InvoiceStoreTest, DetailsMergeCountAndItems)
{
    uint32_t count = 0;
    // Before any details are written, the count call gives 2000.
    EXPECT_EQ(t.USBKey_GetFPMXCount(h, &count), 2000);
    char item[2048] = {};
    uint32_t length = 99;
    // Reading an item when there are none still succeeds, and sets the length to 0 instead of
    // leaving the 99 it held before.
    ASSERT_EQ(t.USBKey_ReadFPMX(h, 0, item, &length), 0);
    EXPECT_EQ(length, 0u);

    const std::string first = R"({"count":"2","fpmx":[{"i":1},{"i":2}]})";
    const std::string second = R"({"count":3,"fpmx":[{"i":3},{"i":4},{"i":5}]})";
    ASSERT_EQ(t.USBKey_WriteFPMX(h, first.c_str(), static_cast<uint32_t>(first.size())), 0);
    // The first count is text "2" and the second the number 3. The merge adds them to 5, and item
    // indexes are 0-based over the combined list.
    ASSERT_EQ(t.USBKey_WriteFPMX(h, second.c_str(), static_cast<uint32_t>(second.size())), 0);
    ASSERT_EQ(t.USBKey_GetFPMXCount(h, &count), 0);
    EXPECT_EQ(count, 5u);
    ASSERT_EQ(t.USBKey_ReadFPMX(h, 4, item, &length), 0);
    EXPECT_EQ(std::string(item, length), R"({"i":5})");
    // An index past the last item succeeds with an empty result.
    ASSERT_EQ(t.USBKey_ReadFPMX(h, 5, item, &length), 0);
    EXPECT_EQ(length, 0u);

    // Refused: no count, no fpmx, a count that is not a number, and text that is not JSON.
    const std::string refused[]
        = { R"({"fpmx":[]})", R"({"count":"2"})", R"({"count":"x","fpmx":[]})", "nonsense" };
    for (const std::string& document : refused)
        EXPECT_EQ(t.USBKey_WriteFPMX(h, document.c_str(), static_cast<uint32_t>(document.size())), 4097)
            << document;
    std::string all(4096, '\0');
    ASSERT_EQ(t.USBKey_ReadFPMXALL(h, all.data(), &length), 0);
    // The stored document keeps its count as text, whatever form each write used.
    EXPECT_EQ(all.substr(0, length), R"({"count":"5","fpmx":[{"i":1},{"i":2},{"i":3},{"i":4},{"i":5}]})");

    ASSERT_EQ(t.USBKey_ClearFPHM(h), 0);
    ASSERT_EQ(t.USBKey_GetFPMXCount(h, &count), 0) << "clearing numbers keeps the details";
    // Clearing the invoice numbers leaves the details in place. ClearMXXX removes the details, so
    // the count call gives 2000 again.
    ASSERT_EQ(t.USBKey_ClearMXXX(h), 0);
    EXPECT_EQ(t.USBKey_GetFPMXCount(h, &count), 2000);
}

TEST_F(InvoiceStoreTest, LongStoredDocumentReadsAsEmptyItem)
{
    std::string items;
    for (int i = 0; i < 200; ++i)
        items += std::string(i ? "," : "") + R"({"i":)" + std::to_string(i) + "}";
    const std::string document = R"({"count":"200","fpmx":[)" + items + "]}";
    // Two hundred items make the document longer than 1536 bytes. Such a document is stored
    // without error, yet reading item 0 then returns an empty item.
    ASSERT_GT(document.size(), 1536u);
    ASSERT_EQ(t.USBKey_WriteFPMX(h, document.c_str(), static_cast<uint32_t>(document.size())), 0);
    char item[64] = {};
    uint32_t length = 99;
    ASSERT_EQ(t.USBKey_ReadFPMX(h, 0, item, &length), 0);
    EXPECT_EQ(length, 0u);
}

TEST_F(DeviceTest, ChipKeyTextsAreChecked)
{
    struct Case {
        std::string text;
        int32_t result;
        const char* message;
    };
    // Each text is checked in turn: odd length first, then a length other than 32, then a
    // character that is not hex. Upper and lower case hex are both accepted.
    const Case cases[] = {
        { std::string(31, 'a'), 4097, "dwAKzLen len not %2\n" },
        { std::string(30, 'a'), 4097, "dwAKzLen len not 32\n" },
        { std::string(31, 'a') + "G", 4097, "AKz format error\n" },
        { "00112233445566778899AABBCCDDEEFF", 0, "======>USBKey_WriteAKz end......" },
        { "00112233445566778899aabbccddeeff", 0, "======>USBKey_WriteAKz end......" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(t.USBKey_WriteAKz(h, c.text.c_str(), static_cast<uint32_t>(c.text.size())), c.result)
            << c.text;
        EXPECT_NE(LogText().find(c.message), std::string::npos) << c.message;
    }
    EXPECT_EQ(t.USBKey_WriteDKz(h, "0", 1), 4097);
    EXPECT_NE(LogText().find("lpAKZ len not %2\n"), std::string::npos);
    EXPECT_EQ(t.USBKey_WriteDKz(h, "00112233445566778899AABBCCDDEEFF", 32), 0);
    // The key is never written to the log as spaced hex bytes.
    EXPECT_EQ(LogText().find("00 11 22 33"), std::string::npos) << "key bytes never logged";
}

TEST_F(DeviceTest, IdentifiersCodesAndRandomText)
{
    char id[64] = {};
    ASSERT_EQ(t.USBKey_GetChipID(h, id), 0);
    EXPECT_STREQ(id, "0a1b2c3d4e5f6071");

    const uint8_t input48[48] = { 1, 2, 3 };
    char code[256] = {};
    ASSERT_EQ(t.USBKey_GetTestCode(h, input48, code), 0);
    // The code starts with the same 12 characters that CCXX returns for UKBH, followed by 32 more.
    EXPECT_EQ(std::string(code).substr(0, 12), "661234567890");
    EXPECT_EQ(std::strlen(code), 12 + 32u);
    char security[256] = {};
    ASSERT_EQ(t.USBKey_Get_SecurityCode(h, input48, 0, security), 0);
    EXPECT_EQ(std::string(security).substr(0, 12), "661234567890");
    // The security code differs from the test code made from the same input.
    EXPECT_NE(std::string(security), std::string(code));

    const uint8_t input16[16] = { 9 };
    char identifier[128] = {};
    char key[128] = {};
    ASSERT_EQ(t.USBKey_GetIDVK(h, input16, identifier, key), 0);
    EXPECT_EQ(std::strlen(identifier), 16u);
    EXPECT_EQ(std::strlen(key), 32u);

    char random[32];
    // random is filled with 'x' first, so strlen of 8 proves the call wrote a terminator after the
    // 8 hex characters.
    std::memset(random, 'x', sizeof random);
    ASSERT_EQ(t.USBKey_GetRandom(h, 8, random), 0);
    EXPECT_EQ(std::strlen(random), 8u);
    EXPECT_EQ(std::string(random).find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(t.USBKey_SelfTest(h), 0);
}

TEST_F(DeviceTest, ClockAndCertificateLock)
{
    ASSERT_EQ(t.USBKey_WriteTimer(h, "20240131235958", 0), 0);
    char clock[32] = {};
    ASSERT_EQ(t.USBKey_ReadTimer(h, clock), 0);
    // Only the first 12 digits are compared, because the clock may have moved on by the time it is
    // read.
    EXPECT_EQ(std::string(clock).substr(0, 12), "202401312359");
    // A 13-digit time is refused; 14 digits are accepted.
    EXPECT_EQ(t.USBKey_WriteTimer(h, "2024013123595", 0), 4097);

    ASSERT_EQ(WriteFile(Connect(), "SignCert", "certificate bytes"), 0u);
    ASSERT_EQ(t.USBKey_LockCert(h, 0), 0);
    std::string sign;
    // While the certificate is locked, reading SignCert fails with 1018. After unlocking, the
    // content reads back unchanged.
    EXPECT_EQ(ReadFile(Connect(), "SignCert", sign), 1018u);
    ASSERT_EQ(t.USBKey_UnlockCert(h, 0), 0);
    EXPECT_EQ(ReadFile(Connect(), "SignCert", sign), 0u);
    EXPECT_EQ(sign, "certificate bytes");
}
