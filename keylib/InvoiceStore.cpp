// Invoice numbers (blocks 0, 2-51) and invoice details (blocks 1, 52-126) in the hidden area.
#include "Exports.h"

#include "ExportCall.h"
#include "HiddenArea.h"
#include "InvoiceDetailsMerge.h"
#include "JsonDocument.h"
#include "KeyAccess.h"
#include "KeyLog.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace tesker {
namespace {

// Blocks 0 and 1 hold the numbers and details lengths, each as four little-endian bytes.
constexpr std::uint32_t kNumbersLengthBlock = 0;
constexpr std::uint32_t kDetailsLengthBlock = 1;
constexpr std::uint32_t kNumbersFirstBlock = 2;
constexpr std::uint32_t kDetailsFirstBlock = 52;
// 204800 bytes are 50 blocks of 4096 (blocks 2-51), and 307200 are 75 blocks (52-126).
constexpr std::uint32_t kNumbersLimit = 204800;
constexpr std::uint32_t kDetailsLimit = 307200;
// Largest stored details document that ReadFPMX will read and search.
constexpr std::uint32_t kDetailItemLimit = 1536;

std::int32_t Code(std::uint32_t rv)
{
    // Reinterprets a token status as an export code; values above INT32_MAX come out negative.
    return static_cast<std::int32_t>(rv);
}

// Opens the hidden area and reads a store's length block; a failure is logged and its code answered.
std::int32_t OpenStore(ExportCall& call, void* hKey, std::uint32_t lengthBlock, std::uint32_t& stored)
{
    // The hidden area is verified before the length block is read. Each failure is logged under
    // the token call that failed.
    if (const std::uint32_t rv = VerifyHiddenArea(hKey); rv != 0)
        return call.Fail(" Usb_disk_zfUSB_Password_Verify", Code(rv));
    if (const std::uint32_t rv = ReadLengthBlock(hKey, lengthBlock, stored); rv != 0)
        return call.Fail(" Usb_disk_zfUSB_ReadHideDisk", Code(rv));
    return 0;
}

// The stored details document; an over-long stored length reads as empty.
std::uint32_t ReadDetails(void* hKey, std::string& document)
{
    // Does not verify the hidden area itself; both of its callers verify first.
    std::uint32_t length = 0;
    if (const std::uint32_t rv = ReadLengthBlock(hKey, kDetailsLengthBlock, length); rv != 0)
        return rv;
    // A length above 307200 reads as empty. ReadBlocks with length 0 still reads one block but
    // copies nothing.
    document.assign(length > kDetailsLimit ? 0 : length, '\0');
    return ReadBlocks(hKey, kDetailsFirstBlock, static_cast<std::uint32_t>(document.size()),
        reinterpret_cast<std::uint8_t*>(document.data()));
}

} // namespace

std::int32_t WriteFPHM(void* hKey, const std::uint8_t* data, std::uint32_t length)
{
    ExportCall call("USBKey_WriteFPHM");
    if (hKey == nullptr)
        return call.NullHandle();
    // The length is checked before `data`, so an oversize call is refused even when `data` is
    // null.
    if (length > kNumbersLimit)
        return call.Refuse("------>USBKey_WriteFPHM dwLength >1024*200 error......\n", kArgumentError);
    if (data == nullptr)
        return call.Refuse(" NULL=lpHMXX", kArgumentError);
    if (const std::uint32_t rv = VerifyHiddenArea(hKey); rv != 0)
        return call.Fail(" Usb_disk_zfUSB_Password_Verify", Code(rv));
    // Data goes in before its length, so a failed data write leaves block 0 holding the previous
    // length.
    if (const std::uint32_t rv = WriteBlocks(
            hKey, kNumbersFirstBlock, std::string_view(reinterpret_cast<const char*>(data), length));
        rv != 0)
        return call.Fail(" Usb_disk_zfUSB_WriteHideDisk", Code(rv));
    if (const std::uint32_t rv = WriteLengthBlock(hKey, kNumbersLengthBlock, length); rv != 0)
        return call.Fail(" Usb_disk_zfUSB_WriteHideDisk", Code(rv));
    return call.End();
}

std::int32_t ReadFPHM(void* hKey, std::uint8_t* data, std::uint32_t* length)
{
    ExportCall call("USBKey_ReadFPHM");
    if (hKey == nullptr)
        return call.NullHandle();
    if (length == nullptr)
        return call.Refuse(" NULL=dwLength", kArgumentError);
    std::uint32_t stored = 0;
    if (const std::int32_t rv = OpenStore(call, hKey, kNumbersLengthBlock, stored); rv != 0)
        return rv;
    // An over-limit stored length reports 0 and is refused with code 0 instead of being read.
    if (stored > kNumbersLimit) {
        *length = 0;
        return call.Refuse("======>USBKey_ReadFPHM end too large......\n", 0);
    }
    *length = stored;
    // With null `data` only the length is answered. Otherwise `data` must hold `stored` bytes, and
    // no terminating zero is added.
    if (data != nullptr)
        if (const std::uint32_t rv = ReadBlocks(hKey, kNumbersFirstBlock, stored, data); rv != 0)
            return call.Fail(" Usb_disk_zfUSB_ReadHideDisk", Code(rv));
    return call.End();
}

std::int32_t ClearFPHM(void* hKey)
{
    ExportCall call("USBKey_ClearFPHM");
    if (hKey == nullptr)
        return call.NullHandle();
    if (const std::uint32_t rv = VerifyHiddenArea(hKey); rv != 0)
        return call.Fail(" Usb_disk_zfUSB_Password_Verify", Code(rv));
    // 204800 / 4096 = 50 blocks (2 through 51) are zeroed first, then block 0, so the stored
    // length reads 0.
    if (const std::uint32_t rv = ZeroBlocks(hKey, kNumbersFirstBlock, kNumbersLimit / kBlockSize); rv != 0)
        return call.Fail(" Usb_disk_zfUSB_WriteHideDisk", Code(rv));
    if (const std::uint32_t rv = ZeroBlocks(hKey, kNumbersLengthBlock, 1); rv != 0)
        return call.Fail(" Usb_disk_zfUSB_WriteHideDisk", Code(rv));
    return call.End();
}

std::int32_t WriteFPMX(void* hKey, const char* document, std::uint32_t length)
{
    ExportCall call("USBKey_WriteFPMX");
    if (hKey == nullptr)
        return call.NullHandle();
    if (length > kDetailsLimit)
        return call.Refuse("------>USBKey_WriteFPMX dwLength >1024*300 error......\n", kArgumentError);
    // Takes at most `length` bytes, stopping at the first zero byte. A null document becomes empty
    // and fails the check below.
    const std::string_view added
        = document != nullptr ? std::string_view(document, strnlen(document, length)) : "";
    // The added document must carry its own "count"; only the stored one may lack it.
    if (!IsInvoiceDetails(added))
        return call.Refuse("------>USBKey_WriteFPMX document error......\n", kArgumentError);
    if (const std::uint32_t rv = VerifyHiddenArea(hKey); rv != 0)
        return call.Fail(" Usb_disk_zfUSB_Password_Verify", Code(rv));
    std::string stored;
    if (const std::uint32_t rv = ReadDetails(hKey, stored); rv != 0)
        return call.Refuse("------>USBKey_WriteFPMX USBKey_ReadFPMXALL error......\n", Code(rv));
    std::string merged;
    // The merge must still fit the 307200-byte store: 300000 stored bytes plus 8000 added bytes
    // refuse the write.
    if (!MergeInvoiceDetails(DocumentText(stored), added, merged) || merged.size() > kDetailsLimit)
        return call.Refuse("------>USBKey_WriteFPMX merge error......\n", kArgumentError);
    // As in WriteFPHM, the text is written before its length.
    if (const std::uint32_t rv = WriteBlocks(hKey, kDetailsFirstBlock, merged); rv != 0)
        return call.Fail(" Usb_disk_zfUSB_WriteHideDisk", Code(rv));
    if (const std::uint32_t rv
        = WriteLengthBlock(hKey, kDetailsLengthBlock, static_cast<std::uint32_t>(merged.size()));
        rv != 0)
        return call.Fail(" Usb_disk_zfUSB_WriteHideDisk", Code(rv));
    return call.End();
}

std::int32_t ReadFPMXALL(void* hKey, char* document, std::uint32_t* length)
{
    ExportCall call("USBKey_ReadFPMXALL");
    if (hKey == nullptr)
        return call.NullHandle();
    if (length == nullptr)
        return call.Refuse(" NULL=dwLength", kArgumentError);
    std::uint32_t stored = 0;
    if (const std::int32_t rv = OpenStore(call, hKey, kDetailsLengthBlock, stored); rv != 0)
        return rv;
    if (stored > kDetailsLimit) {
        *length = 0;
        return call.Refuse("======>USBKey_ReadFPMXALL end.too large....\n", 0);
    }
    *length = stored;
    // The length is already set when a null `document` is refused, so a null buffer works as a
    // size query.
    if (document == nullptr)
        return call.Refuse("======>USBKey_ReadFPMXALL end...lpFPMX==NULL...\n", 0);
    if (const std::uint32_t rv
        = ReadBlocks(hKey, kDetailsFirstBlock, stored, reinterpret_cast<std::uint8_t*>(document));
        rv != 0)
        return call.Fail(" Usb_disk_zfUSB_ReadHideDisk", Code(rv));
    return call.End();
}

std::int32_t ReadFPMX(void* hKey, std::uint32_t index, char* item, std::uint32_t* length)
{
    ExportCall call("USBKey_ReadFPMX");
    if (hKey == nullptr)
        return call.NullHandle();
    if (length == nullptr)
        return call.Refuse(" NULL=dwLength", kArgumentError);
    std::uint32_t stored = 0;
    if (const std::int32_t rv = OpenStore(call, hKey, kDetailsLengthBlock, stored); rv != 0)
        return rv;
    // The whole store is read before searching, so a store above 1536 bytes answers length 0 for
    // every index.
    if (stored > kDetailItemLimit) {
        *length = 0;
        return call.Refuse("======>USBKey_ReadFPMX end.too large...\n", 0);
    }
    std::string document(stored, '\0');
    if (const std::uint32_t rv
        = ReadBlocks(hKey, kDetailsFirstBlock, stored, reinterpret_cast<std::uint8_t*>(document.data()));
        rv != 0)
        return call.Fail(" Usb_disk_zfUSB_ReadHideDisk", Code(rv));
    std::string text;
    // Read_Json_index takes a 1-based position, so index 0 reads the first "fpmx" element. Indexes
    // from INT_MAX up count as not found, so the +1 cannot overflow int.
    const bool found = index < INT_MAX
        && Read_Json_index(DocumentText(document), "fpmx", nullptr, nullptr, static_cast<int>(index) + 1,
               text, JsonKind::ARRAY)
            == 0;
    *length = found ? static_cast<std::uint32_t>(text.size()) : 0;
    if (found && item != nullptr)
        std::memcpy(item, text.data(), text.size());
    return call.End();
}

std::int32_t GetFPMXCount(void* hKey, std::uint32_t* count)
{
    ExportCall call("USBKey_GetFPMXCount");
    if (hKey == nullptr)
        return call.NullHandle();
    if (count == nullptr)
        return call.Refuse(" NULL=count", kArgumentError);
    if (const std::uint32_t rv = VerifyHiddenArea(hKey); rv != 0)
        return call.Fail(" Usb_disk_zfUSB_Password_Verify", Code(rv));
    std::string document;
    if (const std::uint32_t rv = ReadDetails(hKey, document); rv != 0)
        return call.Fail(" Usb_disk_zfUSB_ReadHideDisk", Code(rv));
    std::string text;
    // A missing "count" answers kNoCount; otherwise the text is parsed with strtoul, so "12" gives
    // 12.
    if (Read_Json(DocumentText(document), "count", text) != 0)
        return call.Refuse("------>USBKey_GetFPMXCount error......\n", kNoCount);
    *count = static_cast<std::uint32_t>(std::strtoul(text.c_str(), nullptr, 10));
    return call.End();
}

std::int32_t ClearMXXX(void* hKey)
{
    constexpr std::uint32_t kRun = 16;
    constexpr std::uint32_t kLastRunStart = 116;
    constexpr std::uint32_t kLastBlock = 126;
    ExportCall call("USBKey_ClearMXXX");
    if (hKey == nullptr)
        return call.NullHandle();
    if (const std::uint32_t rv = VerifyHiddenArea(hKey); rv != 0)
        return call.Fail(" Usb_disk_zfUSB_Password_Verify", Code(rv));
    // Runs of 16 blocks start at 52, 68, 84 and 100, covering 52-115. Then 116-126 (11 blocks)
    // completes the 75 detail blocks, and block 1 is zeroed last.
    for (std::uint32_t block = kDetailsFirstBlock; block < kLastRunStart; block += kRun)
        if (const std::uint32_t rv = ZeroBlocks(hKey, block, kRun); rv != 0)
            return call.Fail(" Usb_disk_zfUSB_WriteHideDisk", Code(rv));
    if (const std::uint32_t rv = ZeroBlocks(hKey, kLastRunStart, kLastBlock - kLastRunStart + 1); rv != 0)
        return call.Fail(" Usb_disk_zfUSB_WriteHideDisk", Code(rv));
    if (const std::uint32_t rv = ZeroBlocks(hKey, kDetailsLengthBlock, 1); rv != 0)
        return call.Fail(" Usb_disk_zfUSB_WriteHideDisk", Code(rv));
    return call.End();
}

} // namespace tesker
