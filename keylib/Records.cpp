// The JSON records, the data files, "Version" and the records' initialisation.
#include "Exports.h"

#include "ExportCall.h"
#include "JsonDocument.h"
#include "KeyAccess.h"
#include "KeyLog.h"
#include "Settings.h"
#include "TokenApi.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace tesker {
namespace {

// Read capacity passed to ReadKeyFile for the JSON record files in ReadRecord and UpdateRecord,
// matching the 1500-byte value buffer the header asks read callers for.
constexpr std::uint32_t kRecordCapacity = 1500;
// Read capacity for the Data and DataEx files, used only by ReadIndexed.
constexpr std::uint32_t kDataCapacity = 512;
// DataEx4 is created with this size in WriteData4 and read back with the same capacity in
// ReadData4.
constexpr std::uint32_t kData4Size = 59392;
// DataEx3 is created with 8196 bytes, but offset plus length is checked against kRovaAddressed,
// and reads go through a kRovaReadBuffer-byte local buffer.
constexpr std::uint32_t kRovaSize = 8196;
constexpr std::uint32_t kRovaAddressed = 2048;
constexpr std::uint32_t kRovaReadBuffer = 8192;
constexpr std::uint32_t kVersionCapacity = 1024;
// Key statuses compared directly: ReadSet treats kNoSuchFile as success with nothing read, and
// CreateRovaInData treats kFileExists as success.
constexpr std::uint32_t kNoSuchFile = 1014;
constexpr std::uint32_t kFileExists = 1011;

// A record's file name on the key, plus the export names that label the ExportCall for its read,
// write and update.
struct RecordInfo {
    const char* file;
    const char* read;
    const char* write;
    const char* update;
};

// Any Record value the switch does not return for, CCXX included, falls to the last return, whose
// write and update names are empty because CCXX has only a read export.
RecordInfo Info(Record record)
{
    switch (record) {
    case Record::NSRXX:
        return { "NSRXX", "USBKey_ReadNSRXX", "USBKey_WriteNSRXX", "USBKey_UpdateNSRXX" };
    case Record::YHXX:
        return { "YHXX", "USBKey_ReadYHXX", "USBKey_WriteYHXX", "USBKey_UpdateYHXX" };
    case Record::JKXX:
        return { "JKXX", "USBKey_ReadJKXX", "USBKey_WriteJKXX", "USBKey_UpdateJKXX" };
    case Record::CCXX:
        break;
    }
    return { "CCXX", "USBKey_ReadCCXX", "", "" };
}

// The index is zero-based and the name one-based: stem "Data" with index 0 gives "Data1", and
// "DataEx" with index 1 gives "DataEx2".
std::string FileName(const char* stem, std::uint32_t index)
{
    return stem + std::to_string(index + 1);
}

// Shared by ReadData and ReadDataEx. It reads up to kDataCapacity bytes and always stores the byte
// count in *length. It copies only when data is non-null, so a caller can pass null data first to
// learn the size.
std::int32_t ReadIndexed(
    ExportCall& call, void* hKey, const std::string& file, std::uint8_t* data, std::uint32_t* length)
{
    if (length == nullptr)
        return call.Refuse(" error dwDataLength == NULL ......", kArgumentError);
    std::string bytes;
    if (const std::int32_t rv = ReadKeyFile(hKey, file, kDataCapacity, bytes); rv != 0)
        return call.Fail(" Usb_ReadFile", rv);
    *length = static_cast<std::uint32_t>(bytes.size());
    if (data != nullptr)
        std::memcpy(data, bytes.data(), bytes.size());
    return call.End();
}

// Shared by WriteData and WriteDataEx. It writes exactly length bytes and refuses null data before
// the key is touched.
std::int32_t WriteIndexed(
    ExportCall& call, void* hKey, const std::string& file, const std::uint8_t* data, std::uint32_t length)
{
    if (data == nullptr)
        return call.Refuse(" NULL=lpData", kArgumentError);
    const std::int32_t rv
        = WriteKeyFile(hKey, file, std::string_view(reinterpret_cast<const char*>(data), length));
    return rv != 0 ? call.Fail(" Usb_WriteFile", rv) : call.End();
}

} // namespace

// The member name is logged first. The whole record file is then read, the member is looked up as
// a JSON member, and its text is copied into value with no terminator. The caller's zeroed buffer
// ends the string, and a failing read or lookup leaves value untouched.
std::int32_t ReadRecord(Record record, void* hKey, const char* member, char* value)
{
    const RecordInfo info = Info(record);
    ExportCall call(info.read);
    if (hKey == nullptr)
        return call.NullHandle();
    if (member == nullptr || value == nullptr)
        return call.Refuse(" error member or value == NULL ......", kArgumentError);
    KeyLog::Dump(member, std::strlen(member));
    std::string document;
    if (const std::int32_t rv = ReadKeyFile(hKey, info.file, kRecordCapacity, document); rv != 0)
        return call.Fail(" Usb_ReadFile", rv);
    std::string text;
    if (Read_Json_index(DocumentText(document), member, nullptr, nullptr, 0, text, JsonKind::MEMBER) != 0)
        return call.Fail(" Read_Json_index", kJsonFailed);
    std::memcpy(value, text.data(), text.size());
    return call.End();
}

// Replaces the whole record file with length bytes of document without parsing them. For CCXX the
// ExportCall label is empty.
std::int32_t WriteRecord(Record record, void* hKey, const char* document, std::uint32_t length)
{
    const RecordInfo info = Info(record);
    ExportCall call(info.write);
    if (hKey == nullptr)
        return call.NullHandle();
    if (document == nullptr)
        return call.Refuse(" NULL=document", kArgumentError);
    const std::int32_t rv = WriteKeyFile(hKey, info.file, std::string_view(document, length));
    return rv != 0 ? call.Fail(" Usb_WriteFile", rv) : call.End();
}

// Read-modify-write of one record file. The member is set to value as a JSON string and the result
// is written back. Each step returns on failure, so a failed read or update leaves the file on the
// key unchanged.
std::int32_t UpdateRecord(Record record, void* hKey, const char* member, const char* value)
{
    const RecordInfo info = Info(record);
    ExportCall call(info.update);
    if (hKey == nullptr)
        return call.NullHandle();
    if (member == nullptr || value == nullptr)
        return call.Refuse(" error member or value == NULL ......", kArgumentError);
    std::string document;
    if (const std::int32_t rv = ReadKeyFile(hKey, info.file, kRecordCapacity, document); rv != 0)
        return call.Fail(" Usb_ReadFile", rv);
    std::string updated;
    if (Update_Json(DocumentText(document), member, nullptr, nullptr, value, updated, JsonKind::STRING) != 0)
        return call.Fail(" Update_Json", kJsonFailed);
    if (const std::int32_t rv = WriteKeyFile(hKey, info.file, updated); rv != 0)
        return call.Fail(" Usb_WriteFile", rv);
    return call.End();
}

// Indexes 4 and above are refused with kArgumentError; 0 to 3 reach the key as Data1 to Data4.
std::int32_t ReadData(void* hKey, std::uint32_t index, std::uint8_t* data, std::uint32_t* length)
{
    ExportCall call("USBKey_ReadData");
    if (hKey == nullptr)
        return call.NullHandle();
    if (index >= 16)
        return call.Refuse("dwIndex>2 ......", kArgumentError);
    if (index >= 4)
        return call.Refuse("dwIndex>=4 ......", kArgumentError);
    return ReadIndexed(call, hKey, FileName("Data", index), data, length);
}

// Indexes 0 to 3 map to Data1 to Data4; the rest are refused before anything is written.
std::int32_t WriteData(void* hKey, std::uint32_t index, const std::uint8_t* data, std::uint32_t length)
{
    ExportCall call("USBKey_WriteData");
    if (hKey == nullptr)
        return call.NullHandle();
    if (index >= 16)
        return call.Refuse("dwIndex>16 ......", kArgumentError);
    if (index >= 4)
        return call.Refuse("dwIndex>=4 ......", kArgumentError);
    return WriteIndexed(call, hKey, FileName("Data", index), data, length);
}

// Only indexes 0 and 1 reach the key, as DataEx1 and DataEx2.
std::int32_t ReadDataEx(void* hKey, std::uint32_t index, std::uint8_t* data, std::uint32_t* length)
{
    ExportCall call("USBKey_ReadDataEx");
    if (hKey == nullptr)
        return call.NullHandle();
    if (index >= 2)
        return call.Refuse(" dwIndex>2 ......", kArgumentError);
    return ReadIndexed(call, hKey, FileName("DataEx", index), data, length);
}

// Indexes 0 and 1 write DataEx1 and DataEx2; larger ones are refused.
std::int32_t WriteDataEx(void* hKey, std::uint32_t index, const std::uint8_t* data, std::uint32_t length)
{
    ExportCall call("USBKey_WriteDataEx");
    if (hKey == nullptr)
        return call.NullHandle();
    if (index >= 2)
        return call.Refuse(" dwIndex>2 ......", kArgumentError);
    return WriteIndexed(call, hKey, FileName("DataEx", index), data, length);
}

// Logs in as security officer with the default PIN but does not check that result. It then creates
// DataEx3; the 7 passed with each file name is that name's length. Because an existing file counts
// as success, the call can be repeated.
std::int32_t CreateRovaInData(void* hKey)
{
    ExportCall call("USBKey_CreateRovaInData");
    if (hKey == nullptr)
        return call.NullHandle();
    const std::string& pin = TheSettings().defaultPin;
    Token().Usb_SO_UserLogin(hKey, pin.c_str(), static_cast<std::uint32_t>(pin.size()));
    const std::uint32_t rv = Token().Usb_CreatFile_ex(hKey, "DataEx3", 7, kRovaSize, 2, 0xF0, 0x53);
    if (rv != 0 && rv != kFileExists)
        return call.Refuse(
            "=====>USBKey_CreateRovaInData err CreateFile.....", static_cast<std::int32_t>(rv));
    return call.End();
}

std::int32_t WriteRovaInData(
    void* hKey, std::uint32_t offset, const std::uint8_t* content, std::uint32_t length)
{
    ExportCall call("USBKey_WriteRovaInData");
    if (hKey == nullptr)
        return call.NullHandle();
    // The sum is done in 64 bits so it cannot wrap. Offset 1948 with length 100 gives exactly 2048
    // and passes; offset 2000 with length 100 gives 2100 and is refused.
    if (std::uint64_t { offset } + length > kRovaAddressed)
        return call.Refuse(" errordwFileOffLength+dwFileLength>2048 ......", kArgumentError);
    if (content == nullptr)
        return call.Refuse(" NULL=lpContent", kArgumentError);
    const std::uint32_t rv = Token().Usb_WriteFile_With_OffSet(hKey, "DataEx3", 7, length, content, offset);
    return rv != 0 ? call.Fail(" Usb_WriteFile_With_OffSet", static_cast<std::int32_t>(rv)) : call.End();
}

// *length is both an input, checked with offset against 2048 and capping the copy, and an output,
// set to the bytes read only when content is null. When content is given, *length is left as the
// caller set it.
std::int32_t ReadRovaInData(void* hKey, std::uint32_t offset, std::uint8_t* content, std::uint32_t* length)
{
    ExportCall call("USBKey_ReadRovaInData");
    if (hKey == nullptr)
        return call.NullHandle();
    if (length == nullptr)
        return call.Refuse(" NULL=dwFileLength", kArgumentError);
    if (std::uint64_t { offset } + *length > kRovaAddressed)
        return call.Refuse(" errordwFileOffLength+dwFileLength>2048 ......", kArgumentError);
    std::string buffer(kRovaReadBuffer, '\0');
    std::uint32_t read = 0;
    const std::uint32_t rv = Token().Usb_ReadFile_With_OffSet(
        hKey, "DataEx3", 7, kRovaReadBuffer, reinterpret_cast<unsigned char*>(buffer.data()), &read, offset);
    if (rv != 0)
        return call.Fail(" Usb_ReadFile_With_OffSet", static_cast<std::int32_t>(rv));
    // Clamps the token's reported count so the memcpy below never reads past the 8192-byte local
    // buffer.
    read = std::min(read, kRovaReadBuffer);
    if (content != nullptr)
        std::memcpy(content, buffer.data(), std::min(read, *length));
    else
        *length = read;
    return call.End();
}

// Selects the master directory, then tries a user login with the default PIN; if that fails, it
// verifies PIN 9 with fixedPin9. Results of the selection, the PIN 9 verify and the file creation
// are ignored, so an existing DataEx4 is simply overwritten. Only the write decides the status.
std::int32_t WriteData4(void* hKey, const std::uint8_t* content, std::uint32_t length)
{
    ExportCall call("USBKey_WriteData4");
    if (hKey == nullptr)
        return call.NullHandle();
    if (content == nullptr)
        return call.Refuse(" NULL=lpContent", kArgumentError);
    const Settings& settings = TheSettings();
    Token().Usb_ReturnMFDirectoryFile(hKey);
    if (Token().Usb_UserLogin(
            hKey, settings.defaultPin.c_str(), static_cast<std::uint32_t>(settings.defaultPin.size()))
        != 0)
        Token().Usb_VerifyPinByID(
            hKey, 9, settings.fixedPin9.c_str(), static_cast<std::uint32_t>(settings.fixedPin9.size()));
    Token().Usb_CreatFile_ex(hKey, "DataEx4", 7, kData4Size, 2, 0xF0, 0xF0);
    const std::int32_t rv
        = WriteKeyFile(hKey, "DataEx4", std::string_view(reinterpret_cast<const char*>(content), length));
    return rv != 0 ? call.Fail(" Usb_WriteFile", rv) : call.End();
}

// A null content is a size query that reports 0 without reading the key, not the file's real size.
// Otherwise up to 59392 bytes are read, copied and counted.
std::int32_t ReadData4(void* hKey, std::uint8_t* content, std::uint32_t* length)
{
    ExportCall call("USBKey_ReadData4");
    if (hKey == nullptr)
        return call.NullHandle();
    if (length == nullptr)
        return call.Refuse(" NULL=dwFileLength", kArgumentError);
    if (content == nullptr) {
        *length = 0;
        return call.End();
    }
    std::string bytes;
    if (const std::int32_t rv = ReadKeyFile(hKey, "DataEx4", kData4Size, bytes); rv != 0)
        return call.Fail(" Usb_ReadFile", rv);
    std::memcpy(content, bytes.data(), bytes.size());
    *length = static_cast<std::uint32_t>(bytes.size());
    return call.End();
}

// Logged under the GetVersion label. It selects the master directory and reads the Version file. A
// missing file logs "no file" and returns success with content untouched. The caller's buffer must
// hold up to 1024 bytes.
std::int32_t ReadSet(void* hKey, std::uint8_t* content)
{
    ExportCall call("USBKey_GetVersion");
    if (hKey == nullptr)
        return call.NullHandle();
    if (content == nullptr)
        return call.Refuse(" NULL=content", kArgumentError);
    Token().Usb_ReturnMFDirectoryFile(hKey);
    std::string bytes;
    const std::int32_t rv = ReadKeyFile(hKey, "Version", kVersionCapacity, bytes);
    if (rv == static_cast<std::int32_t>(kNoSuchFile)) {
        KeyLog::Line("no file");
        return call.End();
    }
    if (rv != 0)
        return call.Fail(" Usb_ReadFile", rv);
    std::memcpy(content, bytes.data(), bytes.size());
    return call.End();
}

// Logged under the SetVersion label, it writes exactly length bytes to Version.
std::int32_t WriteSet(void* hKey, const std::uint8_t* content, std::uint32_t length)
{
    ExportCall call("USBKey_SetVersion");
    if (hKey == nullptr)
        return call.NullHandle();
    if (content == nullptr)
        return call.Refuse(" NULL=content", kArgumentError);
    const std::int32_t rv
        = WriteKeyFile(hKey, "Version", std::string_view(reinterpret_cast<const char*>(content), length));
    return rv != 0 ? call.Fail(" Usb_WriteFile", rv) : call.End();
}

// A null handle and a bad flag both return kNullHandle2. A flag of 0 succeeds without touching the
// key.
std::int32_t InitIfCaData(void* hKey, const std::uint8_t* ifCa)
{
    ExportCall call("USBKey_InitIfCaData");
    if (hKey == nullptr)
        return call.Refuse("USBKey_InitIfCaData phkey is NULL\n", kNullHandle2);
    if (ifCa == nullptr || *ifCa > 1)
        return call.Refuse("USBKey_InitIfCaData lpUKIfCa error", kNullHandle2);
    // Writes KPRXX first, then each empty record in turn, and stops at the first failed write, so
    // earlier files stay written.
    if (*ifCa == 1) {
        // The issuer document is stored with its terminating NUL; the three records become one NUL each.
        const std::string issuers = R"({"KPRXX":[{"KPRMC":"","KPRDM":"","KPRMM":")"
            + TheSettings().adminPassword
            + R"(","KPRMMCSC":"6","KPRMMSYC":"6","KPRMMPINID":"17","KPRGLY":"1","KPRYX":"1"}]})";
        // size() + 1 takes in the terminator that c_str() guarantees.
        if (const std::int32_t rv
            = WriteKeyFile(hKey, "KPRXX", std::string_view(issuers.c_str(), issuers.size() + 1));
            rv != 0)
            return call.Fail(" Usb_WriteFile KPRXX", rv);
        for (const char* record : { "NSRXX", "JKXX", "YHXX" })
            if (const std::int32_t rv = WriteKeyFile(hKey, record, std::string_view("\0", 1)); rv != 0)
                return call.Fail(std::string(" Usb_WriteFile ") + record, rv);
    }
    return call.End();
}

} // namespace tesker
