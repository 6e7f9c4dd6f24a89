// The security chip's keys, identifiers and codes, random numbers, the clock and the certificate lock.
#include "Exports.h"

#include "ExportCall.h"
#include "HiddenArea.h"
#include "JsonDocument.h"
#include "KeyAccess.h"
#include "KeyLog.h"
#include "TokenApi.h"

#include "crypto/Hex.h"
#include "crypto/Wipe.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace tesker {
namespace {

// 16 key bytes, so a key is given as exactly 32 hexadecimal digits.
constexpr std::uint32_t kChipKeyLength = 16;
constexpr std::uint32_t kIdVkInput = 16;
// Number of input bytes passed to the test-code and security-code chip calls; the caller's input
// must hold that many.
constexpr std::uint32_t kCodeInput = 48;
// Capacity of each chip output buffer and the most bytes ever hex-written, so an output text needs
// up to 513 characters.
constexpr std::uint32_t kChipOutput = 256;

// Turns the unsigned token status into the signed export result without changing its bits.
std::int32_t Code(std::uint32_t rv)
{
    return static_cast<std::int32_t>(rv);
}

// Lower-case hexadecimal text of the bytes, NUL-terminated, into `out`.
void WriteHex(const std::uint8_t* bytes, std::size_t length, char* out)
{
    const std::string hex = crypto::HexEncode(
        std::string_view(reinterpret_cast<const char*>(bytes), length), crypto::HexCase::LOWER);
    std::memcpy(out, hex.c_str(), hex.size() + 1);
}

// The key number "UKBH" of the factory document.
std::int32_t KeyNumber(void* hKey, std::string& number)
{
    // Reads the CCXX record; a nonzero read code is returned as it is, while a failed parse or a
    // missing "UKBH" answers kJsonFailed.
    std::string document;
    if (const std::int32_t rv = ReadKeyFile(hKey, "CCXX", 1500, document); rv != 0)
        return rv;
    return Read_Json(DocumentText(document), "UKBH", number) == 0 ? 0 : kJsonFailed;
}

// The key number is read before the chip is asked, so a failed read refuses with numberError and
// skips the chip call. The output is the number's text with no terminator, then the code in hex
// with a NUL; number "12345" and code bytes 0A FF give "123450aff".
std::int32_t CodeWithKeyNumber(ExportCall& call, void* hKey, const std::uint8_t* input, char* out,
    decltype(&Usb_SSX12_GET_TEST_CODE) chipCall, const char* step, const char* numberError)
{
    std::string number;
    if (const std::int32_t rv = KeyNumber(hKey, number); rv != 0)
        return call.Refuse(numberError, rv);
    std::vector<std::uint8_t> code(kChipOutput);
    std::uint32_t length = kChipOutput;
    if (const std::uint32_t rv = chipCall(hKey, input, kCodeInput, code.data(), &length); rv != 0)
        return call.Fail(step, Code(rv));
    std::memcpy(out, number.data(), number.size());
    // The reported length is capped at the buffer size before it is hex-written.
    WriteHex(code.data(), std::min(length, kChipOutput), out + number.size());
    return call.End();
}

// Logs the status in hexadecimal and then the message, and answers the status itself.
std::int32_t CertLockFailed(ExportCall& call, std::uint32_t status, const char* message)
{
    char text[32];
    std::snprintf(text, sizeof text, "rv = 0x%X", status);
    KeyLog::Line(text);
    return call.Refuse(message, Code(status));
}

} // namespace

// The checks run in order: odd length, length other than 32, null text, then decoding. A length of
// 31 fails the first check and a length of 30 fails the second.
std::int32_t WriteChipKey(bool authenticationKey, void* hKey, const char* hex, std::uint32_t length)
{
    ExportCall call(authenticationKey ? "USBKey_WriteAKz" : "USBKey_WriteDKz");
    if (hKey == nullptr)
        return call.NullHandle();
    if (length % 2 != 0)
        return call.Refuse(
            authenticationKey ? "dwAKzLen len not %2\n" : "lpAKZ len not %2\n", kArgumentError);
    if (length != 2 * kChipKeyLength)
        return call.Refuse(
            authenticationKey ? "dwAKzLen len not 32\n" : "dwDKzLen len not 32\n", kArgumentError);
    if (hex == nullptr)
        return call.Refuse("AKz format error\n", kArgumentError);
    // The digits end at a NUL, so a shorter text is refused without reading past it.
    const std::string_view digits(hex, static_cast<std::size_t>(std::find(hex, hex + length, '\0') - hex));
    // The decode fails on a non-hexadecimal digit. Fewer than 32 digits before a NUL decode to
    // under 16 bytes and are refused, with any decoded bytes wiped first.
    std::optional<std::string> key = crypto::HexDecode(digits);
    if (!key || key->size() != kChipKeyLength) {
        if (key)
            crypto::Wipe(*key);
        return call.Refuse("AKz format error\n", kArgumentError);
    }
    // Only the size reaches the log, never the key bytes.
    KeyLog::MaskedDump(key->size());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(key->data());
    const std::uint32_t rv = authenticationKey ? Token().Usb_SSX12_WRITE_AK(hKey, bytes, kChipKeyLength)
                                               : Token().Usb_SSX12_WRITE_DK(hKey, bytes, kChipKeyLength);
    // The decoded key is wiped whether or not the chip accepted it.
    crypto::Wipe(*key);
    return rv != 0 ? call.Fail(authenticationKey ? " Usb_SSX12_WRITE_AK" : " Usb_SSX12_WRITE_DK", Code(rv))
                   : call.End();
}

// The input must hold 16 bytes, and identifier and key each receive their own NUL-terminated hex
// text.
std::int32_t GetIDVK(void* hKey, const std::uint8_t* input, char* identifier, char* key)
{
    ExportCall call("USBKey_GetIDVK");
    if (hKey == nullptr)
        return call.NullHandle();
    if (input == nullptr || identifier == nullptr || key == nullptr)
        return call.Refuse(" error argument == NULL ......", kArgumentError);
    std::vector<std::uint8_t> id(kChipOutput);
    std::vector<std::uint8_t> vk(kChipOutput);
    std::uint32_t idLength = kChipOutput;
    std::uint32_t vkLength = kChipOutput;
    if (const std::uint32_t rv
        = Token().Usb_SSX12_GET_ID_VK(hKey, input, kIdVkInput, id.data(), &idLength, vk.data(), &vkLength);
        rv != 0)
        return call.Fail(" Usb_SSX12_GET_ID_VK", Code(rv));
    WriteHex(id.data(), std::min(idLength, kChipOutput), identifier);
    WriteHex(vk.data(), std::min(vkLength, kChipOutput), key);
    return call.End();
}

std::int32_t GetTestCode(void* hKey, const std::uint8_t* input, char* code)
{
    ExportCall call("USBKey_GetTestCode");
    if (hKey == nullptr)
        return call.NullHandle();
    if (input == nullptr || code == nullptr)
        return call.Refuse(" error argument == NULL ......", kArgumentError);
    return CodeWithKeyNumber(call, hKey, input, code, Token().Usb_SSX12_GET_TEST_CODE,
        " Usb_SSX12_GET_TEST_CODE", "------>USBKey_GetTestCode error USBKey_ReadCCXX......\n");
}

std::int32_t GetSecurityCode(void* hKey, const std::uint8_t* input, char* code)
{
    ExportCall call("USBKey_Get_SecurityCode");
    if (hKey == nullptr)
        return call.NullHandle();
    if (input == nullptr || code == nullptr)
        return call.Refuse(" error argument == NULL ......", kArgumentError);
    // The security code requires a passing self check first; a failing check returns before the
    // key number is read.
    if (const std::uint32_t rv = Token().Usb_SSX12_SELF_CHK(hKey); rv != 0)
        return call.Fail(" Usb_SSX12_SELF_CHK", Code(rv));
    return CodeWithKeyNumber(call, hKey, input, code, Token().Usb_SSX12_GET_SEC_CODE,
        " Usb_SSX12_GET_SEC_CODE", "------>USBKey_Get_SecurityCode error USBKey_ReadCCXX......\n");
}

std::int32_t GetChipID(void* hKey, char* identifier)
{
    ExportCall call("USBKey_GetChipID");
    if (hKey == nullptr)
        return call.NullHandle();
    if (identifier == nullptr)
        return call.Refuse(" error identifier == NULL ......", kArgumentError);
    std::vector<std::uint8_t> id(kChipOutput);
    std::uint32_t length = kChipOutput;
    if (const std::uint32_t rv = Token().Usb_SSX12_GET_CHIP_ID(hKey, id.data(), &length); rv != 0)
        return call.Fail(" Usb_SSX12_GET_CHIP_ID", Code(rv));
    WriteHex(id.data(), std::min(length, kChipOutput), identifier);
    return call.End();
}

std::int32_t GetRandom(void* hKey, std::uint32_t count, char* text)
{
    constexpr std::uint32_t kMaxCount = 1048576;
    ExportCall call("USBKey_GetRandom");
    if (hKey == nullptr)
        return call.NullHandle();
    if (text == nullptr || count > kMaxCount)
        return call.Refuse(" error count or text ......", kArgumentError);
    // n random bytes as 2n hexadecimal digits, of which the first n are given.
    std::vector<std::uint8_t> bytes(count);
    // A count of 0 skips the token call and yields an empty text.
    if (!bytes.empty())
        if (const std::uint32_t rv
            = Token().Usb_GenRandom(hKey, static_cast<std::uint32_t>(bytes.size()), bytes.data());
            rv != 0)
            return call.Fail(" Usb_GenRandom", Code(rv));
    // For example, a count of 3 with bytes 1F A0 07 becomes "1fa007", and text receives "1fa". The
    // text buffer must hold count + 1 characters.
    std::vector<char> hex(bytes.size() * 2 + 1);
    WriteHex(bytes.data(), bytes.size(), hex.data());
    std::memcpy(text, hex.data(), count);
    text[count] = '\0';
    return call.End();
}

std::int32_t SelfTest(void* hKey)
{
    ExportCall call("USBKey_SelfTest");
    if (hKey == nullptr)
        return call.NullHandle();
    const std::uint32_t rv = Token().Usb_SSX12_SELF_CHK(hKey);
    return rv != 0 ? call.Fail(" Usb_SSX12_SELF_CHK", Code(rv)) : call.End();
}

std::int32_t WriteTimer(void* hKey, const char* clockText)
{
    ExportCall call("USBKey_WriteTimer");
    if (hKey == nullptr)
        return call.NullHandle();
    // strnlen stops at 14, so a longer text passes and only its first 14 characters are used.
    if (clockText == nullptr || strnlen(clockText, 14) != 14)
        return call.Refuse(" error clock text ......", kArgumentError);
    for (int i = 0; i < 14; ++i)
        if (clockText[i] < '0' || clockText[i] > '9')
            return call.Refuse(" error clock text ......", kArgumentError);
    // The hidden area is verified only after the text has been validated, and before the clock is
    // set.
    if (const std::uint32_t rv = VerifyHiddenArea(hKey); rv != 0)
        return call.Fail(" Usb_disk_zfUSB_Password_Verify", Code(rv));
    // Reads width decimal digits starting at at; "12345678901234" gives 1234, 56, 78, 90, 12 and
    // 34, and the call's third argument is always 0.
    auto field = [&](int at, int width) {
        std::uint32_t value = 0;
        for (int i = at; i < at + width; ++i)
            value = value * 10 + static_cast<std::uint32_t>(clockText[i] - '0');
        return value;
    };
    const std::uint32_t rv = Token().Usb_disk_zfUSB_SetClockTime(
        hKey, field(0, 4), field(4, 2), 0, field(6, 2), field(8, 2), field(10, 2), field(12, 2));
    return rv != 0 ? call.Fail(" Usb_disk_zfUSB_SetClockTime", Code(rv)) : call.End();
}

std::int32_t ReadTimer(void* hKey, char* clockText)
{
    ExportCall call("USBKey_ReadTimer");
    if (hKey == nullptr)
        return call.NullHandle();
    if (clockText == nullptr)
        return call.Refuse(" error clock text == NULL ......", kArgumentError);
    // The text is filled entirely by the token call, which decides how many characters it writes.
    const std::uint32_t rv = Token().Usb_disk_zfUSB_GetClockTimeEx(hKey, clockText);
    return rv != 0 ? call.Fail(" Usb_disk_zfUSB_GetClockTimeEx", Code(rv)) : call.End();
}

std::int32_t SetCertLock(bool locked, void* hKey)
{
    // Passing false means this export neither takes nor releases the cross-process lock.
    ExportCall call(locked ? "USBKey_LockCert" : "USBKey_UnlockCert", false);
    // The fourth byte selects the action: 0x01 locks and 0x00 unlocks.
    const std::uint32_t status
        = RawCommand(hKey, { 0x80, 0xFC, 0xA1, static_cast<std::uint8_t>(locked ? 0x01 : 0x00), 0x00 });
    if (status != kStatusOk)
        return CertLockFailed(call, status,
            locked ? "------>USBKey_LockCert error......" : "------>USBKey_UnlockCert error......");
    return call.End();
}

} // namespace tesker
