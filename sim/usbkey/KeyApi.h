// The token API in C++: one function per entry point, grouped by concern; the C exports forward here.
#pragma once

#include <cstdint>

namespace usbkey::api {

using Handle = void*;

// Connection (KeyCall.cpp)
std::uint32_t Connect(Handle* handle);
std::uint32_t Disconnect(Handle* handle);
std::uint32_t IsExist(Handle handle);

// Logins and PINs (KeyApiLogins.cpp)
std::uint32_t GetCosStatus(Handle handle, std::uint32_t* state);
// A PIN number above ZF_PIN_MAX_NUMBER is out of range. A success records the PIN in the session
// and may raise the COS state.
std::uint32_t Login(Handle handle, std::uint32_t pinNumber, const char* pin, std::uint32_t length);
// Ends the session's logins through KeySession::Logout.
std::uint32_t UserExit(Handle handle);
// The old PIN must verify. The new one starts with the default retry count.
std::uint32_t ChangePin(Handle handle, std::uint32_t pinNumber, const char* oldPin, std::uint32_t oldLength,
    const char* newPin, std::uint32_t newLength);
// Sets a PIN without the old one. It is allowed only in COS state 3 or 4.
std::uint32_t ReloadPin(Handle handle, std::uint32_t pinNumber, const char* pin, std::uint32_t length);

// Files (KeyApiFiles.cpp)
std::uint32_t ReadFile(Handle handle, const char* name, std::uint32_t nameLength, std::uint32_t capacity,
    unsigned char* buffer, std::uint32_t* length, std::uint32_t offset);
// When atOffset is false, the offset is not passed on.
std::uint32_t WriteFile(Handle handle, const char* name, std::uint32_t nameLength, std::uint32_t dataLength,
    const unsigned char* data, bool atOffset, std::uint32_t offset);
std::uint32_t CreateFile(Handle handle, const char* name, std::uint32_t nameLength, std::uint32_t size,
    std::uint32_t type, std::uint32_t readRight, std::uint32_t writeRight);
// Does no work of its own beyond going through RunOnKey with the handle.
std::uint32_t SelectRoot(Handle handle);

// Device: raw commands, random, hidden area, clock, chip (KeyApiDevice.cpp)
std::uint32_t Command(Handle handle, const unsigned char* command, std::uint32_t length,
    unsigned char* response, std::uint32_t* responseLength);
// The count may not exceed ZF_MAX_RANDOM. A zero count accepts a null buffer.
std::uint32_t GenRandom(Handle handle, std::uint32_t count, unsigned char* buffer);
// The password must be null-terminated within ZF_MAX_PIN + 1 bytes and not be empty.
std::uint32_t HiddenPasswordVerify(Handle handle, const char* password);
std::uint32_t HiddenWrite(
    Handle handle, std::uint32_t firstBlock, std::uint32_t count, const unsigned char* data);
std::uint32_t HiddenRead(Handle handle, std::uint32_t firstBlock, std::uint32_t count, unsigned char* data);
// Refused unless the hidden area was opened in this session.
std::uint32_t SetClock(Handle handle, std::uint32_t year, std::uint32_t month, std::uint32_t day,
    std::uint32_t hour, std::uint32_t minute, std::uint32_t second);
// Writes at most ZF_CLOCK_TEXT_SIZE bytes, always null-terminated.
std::uint32_t GetClock(Handle handle, char* text);
std::uint32_t GetChipId(Handle handle, unsigned char* buffer, std::uint32_t* length);
std::uint32_t WriteAk(Handle handle, const unsigned char* key, std::uint32_t length);
std::uint32_t WriteDk(Handle handle, const unsigned char* key, std::uint32_t length);
// The input must be kIdVkInputSize bytes. Both outputs are sized before either is written.
std::uint32_t GetIdVk(Handle handle, const unsigned char* input, std::uint32_t inputLength, unsigned char* id,
    std::uint32_t* idLength, unsigned char* vk, std::uint32_t* vkLength);
// The input must be kCodeInputSize bytes, for this call and for GetSecurityCode.
std::uint32_t GetTestCode(Handle handle, const unsigned char* input, std::uint32_t inputLength,
    unsigned char* code, std::uint32_t* codeLength);
std::uint32_t GetSecurityCode(Handle handle, const unsigned char* input, std::uint32_t inputLength,
    unsigned char* code, std::uint32_t* codeLength);
std::uint32_t SelfCheck(Handle handle);

} // namespace usbkey::api
