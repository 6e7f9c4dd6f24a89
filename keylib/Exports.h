// The exports' C++ implementations by family; Exports.cpp forwards the C entry points here.
#pragma once

#include <cstdint>

namespace tesker {

// Connection
std::int32_t Connect(std::uint32_t value1, std::uint32_t value2, void** phKey);
std::int32_t Disconnect(void** phKey);
std::int32_t IsConnected(void* hKey, std::uint32_t* connected);
std::int32_t Monitor(void* hKey);

// Roles, login and PINs
std::int32_t LoginRole(void* hKey, std::uint32_t* role);
std::int32_t UserLogin(void* hKey, const char* pin, std::uint32_t length);
std::int32_t UserExit(void* hKey);
std::int32_t ChangePin(
    void* hKey, const char* oldPin, std::uint32_t oldLength, const char* newPin, std::uint32_t newLength);
std::int32_t SetLockTimes(void* hKey, std::uint32_t times, const char* pin, std::uint32_t length);
std::int32_t UnlockPin(void* hKey, const char* pin, std::uint32_t length);
std::int32_t SetUnlockPin(void* hKey, const char* currentPin, const char* newPin);
std::int32_t SetMaxLoginTimes(void* hKey, std::uint32_t times, std::uint32_t autoLock);
std::int32_t GetRetryCount(void* hKey, std::int32_t* count);
std::int32_t IsLocked(void* hKey, std::uint8_t* locked);
std::int32_t LockKey(void* hKey);
std::int32_t UnlockKPRPin(void* hKey, const char* pin);

// Records and data files
enum class Record { NSRXX, YHXX, JKXX, CCXX };
std::int32_t ReadRecord(Record record, void* hKey, const char* member, char* value);
std::int32_t WriteRecord(Record record, void* hKey, const char* document, std::uint32_t length);
std::int32_t UpdateRecord(Record record, void* hKey, const char* member, const char* value);
std::int32_t ReadData(void* hKey, std::uint32_t index, std::uint8_t* data, std::uint32_t* length);
std::int32_t ReadDataEx(void* hKey, std::uint32_t index, std::uint8_t* data, std::uint32_t* length);
std::int32_t WriteData(void* hKey, std::uint32_t index, const std::uint8_t* data, std::uint32_t length);
std::int32_t WriteDataEx(void* hKey, std::uint32_t index, const std::uint8_t* data, std::uint32_t length);
std::int32_t ReadData4(void* hKey, std::uint8_t* content, std::uint32_t* length);
std::int32_t WriteData4(void* hKey, const std::uint8_t* content, std::uint32_t length);
std::int32_t ReadSet(void* hKey, std::uint8_t* content);
std::int32_t WriteSet(void* hKey, const std::uint8_t* content, std::uint32_t length);
std::int32_t ReadRovaInData(void* hKey, std::uint32_t offset, std::uint8_t* content, std::uint32_t* length);
std::int32_t WriteRovaInData(
    void* hKey, std::uint32_t offset, const std::uint8_t* content, std::uint32_t length);
std::int32_t CreateRovaInData(void* hKey);
std::int32_t InitIfCaData(void* hKey, const std::uint8_t* ifCa);

// Command files
std::int32_t ReadCommandFile(const char* name, void* hKey, std::uint32_t index, std::uint32_t offset,
    std::uint8_t* content, const std::uint32_t* length);
std::int32_t WriteCommandFile(const char* name, void* hKey, std::uint32_t index, std::uint32_t offset,
    const std::uint8_t* content, std::uint32_t length);

// Invoice issuers
std::int32_t InitGLY(
    void* hKey, const char* code, const char* name, const char* password, const char* loginPin);
// Logs in with `loginPin` first. On refusal it lowers the remaining logins and answers
// kLoginRefused. Otherwise it stores the new administrator password and reloads PIN 17 with it.
std::int32_t ResetGLYMM(void* hKey, const char* newPassword, std::uint32_t newLength, const char* loginPin,
    std::uint32_t pinLength);
// Appends an ordinary issuer with the lowest free PIN number from 18. Refused when `code` already
// exists or four ordinary issuers are present.
std::int32_t AddKPR(void* hKey, const char* code, const char* name, const char* password,
    std::uint32_t passwordLength, std::uint32_t validity);
// Removes the issuer whose "KPRDM" equals `code` and rewrites the file; no device PIN is reloaded.
std::int32_t DeleteKPR(void* hKey, const char* code);
// Finds the issuer by `code` and replaces its code, name and validity text in one write.
std::int32_t ChangeKPRXX(
    void* hKey, const char* code, const char* newCode, const char* validity, const char* newName);
// The lengths are 8-bit, so each password is at most 255 bytes. Only the element at array index 0
// is accepted.
std::int32_t ChangeKPRMM(void* hKey, const char* code, const char* oldPassword, std::uint8_t oldLength,
    const char* newPassword, std::uint8_t newLength);
// Reloads an ordinary issuer's PIN without its old password; the element at index 0 is refused.
std::int32_t ResetKPRMM(void* hKey, const char* code, const char* newPassword, std::uint32_t newLength);
// Verifies `password` against the PIN number stored for the issuer with `code`, and updates the
// login counter either way.
std::int32_t LoginKPR(void* hKey, const char* code, const char* password, std::uint32_t length);
// Ends the session through Usb_UserExit.
std::int32_t ExitKPR(void* hKey);
// `list` receives zero-terminated JSON text, with each issuer's password, its counters and its PIN
// number removed.
std::int32_t GetKPRXX(void* hKey, char* list);

// Invoice numbers and details
std::int32_t WriteFPHM(void* hKey, const std::uint8_t* data, std::uint32_t length);
// A null `data` answers only the length. No terminating zero is added.
std::int32_t ReadFPHM(void* hKey, std::uint8_t* data, std::uint32_t* length);
// Zeroes the 50 number blocks and the length block.
std::int32_t ClearFPHM(void* hKey);
// Merges into the stored details rather than replacing them.
std::int32_t WriteFPMX(void* hKey, const char* document, std::uint32_t length);
// `index` is 0-based. Stores above 1536 bytes answer length 0.
std::int32_t ReadFPMX(void* hKey, std::uint32_t index, char* item, std::uint32_t* length);
// A null `document` answers only the length.
std::int32_t ReadFPMXALL(void* hKey, char* document, std::uint32_t* length);
// Parses the stored decimal "count".
std::int32_t GetFPMXCount(void* hKey, std::uint32_t* count);
// Zeroes detail blocks 52-126 and the details length block.
std::int32_t ClearMXXX(void* hKey);

// Device security
std::int32_t WriteChipKey(bool authenticationKey, void* hKey, const char* hex, std::uint32_t length);
std::int32_t GetIDVK(void* hKey, const std::uint8_t* input, char* identifier, char* key);
std::int32_t GetTestCode(void* hKey, const std::uint8_t* input, char* code);
std::int32_t GetSecurityCode(void* hKey, const std::uint8_t* input, char* code);
std::int32_t GetChipID(void* hKey, char* identifier);
std::int32_t GetRandom(void* hKey, std::uint32_t count, char* text);
std::int32_t SelfTest(void* hKey);
std::int32_t WriteTimer(void* hKey, const char* clockText);
std::int32_t ReadTimer(void* hKey, char* clockText);
std::int32_t SetCertLock(bool locked, void* hKey);

} // namespace tesker
