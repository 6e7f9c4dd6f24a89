// Roles, user login, PIN changes and the login counter.
#include "Exports.h"

#include "ExportCall.h"
#include "KeyAccess.h"
#include "KeyLog.h"
#include "Settings.h"
#include "TokenApi.h"

#include <cstdio>
#include <cstring>

namespace tesker {
namespace {

// A prefix of "rv = " with status 4097 gives "rv = 0x1001"; snprintf truncates anything beyond 63
// characters.
std::string StatusText(const char* prefix, std::uint32_t status)
{
    char text[64];
    std::snprintf(text, sizeof text, "%s0x%X", prefix, status);
    return text;
}

// Reinterprets the key's unsigned status as the signed export code, so statuses above INT32_MAX
// come out negative.
std::int32_t Code(std::uint32_t rv)
{
    return static_cast<std::int32_t>(rv);
}

} // namespace

// If reading the status fails, *role is never written. Otherwise states 0, 3, 4 and 5 map to roles
// 0, 1, 11 and 10. Any other state leaves *role at 0, logs the raw state and a fallback name, and
// still returns success.
std::int32_t LoginRole(void* hKey, std::uint32_t* role)
{
    ExportCall call("USBKey_LoginRole");
    if (hKey == nullptr)
        return call.NullHandle();
    if (role == nullptr)
        return call.Refuse(" error role == NULL ......", kArgumentError);
    std::uint32_t state = 0;
    if (const std::uint32_t rv = Token().Usb_GetCOSStatusValue(hKey, &state); rv != 0)
        return call.Fail(" Usb_GetCOSStatusValue", Code(rv));
    struct RoleName {
        std::uint32_t state;
        std::uint32_t role;
        const char* name;
    };
    static constexpr RoleName kRoles[]
        = { { 0, 0, "未登录" }, { 3, 1, "超级管理员" }, { 4, 11, "管理开票人" }, { 5, 10, "普通开票人" } };
    *role = 0;
    const char* name = nullptr;
    for (const RoleName& entry : kRoles)
        if (entry.state == state) {
            *role = entry.role;
            name = entry.name;
        }
    if (name == nullptr) {
        KeyLog::Line("get_value=");
        KeyLog::Dump(&state, sizeof state);
        name = "未知";
    }
    KeyLog::Line(name);
    return call.End();
}

// Only the PIN length goes to the log; the PIN bytes are passed unchanged, so they need no
// terminator.
std::int32_t UserLogin(void* hKey, const char* pin, std::uint32_t length)
{
    ExportCall call("USBKey_UserLogin");
    if (hKey == nullptr)
        return call.NullHandle();
    KeyLog::MaskedDump(length);
    const std::uint32_t rv = Token().Usb_UserLogin(hKey, pin, length);
    return rv != 0 ? call.Fail(" Usb_UserLogin", Code(rv)) : call.End();
}

std::int32_t UserExit(void* hKey)
{
    ExportCall call("USBKey_UserExit");
    if (hKey == nullptr)
        return call.NullHandle();
    const std::uint32_t rv = Token().Usb_UserExit(hKey);
    return rv != 0 ? call.Fail(" Usb_UserExit", Code(rv)) : call.End();
}

std::int32_t ChangePin(
    void* hKey, const char* oldPin, std::uint32_t oldLength, const char* newPin, std::uint32_t newLength)
{
    ExportCall call("USBKey_ChangePin");
    if (hKey == nullptr)
        return call.NullHandle();
    const std::uint32_t rv = Token().Usb_ChangePin(hKey, oldPin, oldLength, newPin, newLength);
    return rv != 0 ? call.Fail(" Usb_ChangePin", Code(rv)) : call.End();
}

// The login must succeed before the write. times is then stored little-endian, so 0x105 becomes
// bytes 05 01 00 00. Both failures use Refuse rather than Fail.
std::int32_t SetLockTimes(void* hKey, std::uint32_t times, const char* pin, std::uint32_t length)
{
    ExportCall call("USBKey_SetLockTimes");
    if (hKey == nullptr)
        return call.NullHandle();
    if (const std::uint32_t rv = Token().Usb_UserLogin(hKey, pin, length); rv != 0)
        return call.Refuse("------>USBKey_SetLockTimes error......Usb_UserLogin \n", Code(rv));
    const char bytes[4] = { static_cast<char>(times & 0xFF), static_cast<char>((times >> 8) & 0xFF),
        static_cast<char>((times >> 16) & 0xFF), static_cast<char>(times >> 24) };
    if (const std::int32_t rv = WriteKeyFile(hKey, "NVTR_PZF", std::string_view(bytes, 4)); rv != 0)
        return call.Refuse("------>USBKey_SetLockTimes error......Usb_WriteFile NVTR_PZF\n", rv);
    return call.End();
}

// Byte 0 of the login counter holds the tries left and byte 2 the maximum, the layout
// SetMaxLoginTimes writes. The counter is refilled before the login so a used-up count cannot
// block it. A failed login or PIN 17 reload sets byte 0 to 0, which IsLocked reports as locked,
// and returns kLoginRefused. Success refills the counter once more.
std::int32_t UnlockPin(void* hKey, const char* pin, std::uint32_t length)
{
    ExportCall call("USBKey_UnlockPin");
    if (hKey == nullptr)
        return call.NullHandle();
    auto counterFailed = [&](std::uint32_t status) {
        KeyLog::Line(StatusText("rv = ", status));
        return call.Refuse("------>USBKey_UnlockPin mand_Api error......", Code(status));
    };
    // Sets byte 0 of the counter to the maximum (restore) or to 0 (lock).
    auto setRemaining = [&](bool restore) -> std::uint32_t {
        LoginCounter counter {};
        if (const std::uint32_t status = ReadLoginCounter(hKey, counter); status != kStatusOk)
            return status;
        counter[0] = restore ? counter[2] : 0;
        return WriteLoginCounter(hKey, counter);
    };
    if (const std::uint32_t status = setRemaining(true); status != kStatusOk)
        return counterFailed(status);
    KeyLog::MaskedDump(length);
    if (Token().Usb_UserLogin(hKey, pin, length) != 0) {
        KeyLog::Line("U   Login......\n");
        if (const std::uint32_t status = setRemaining(false); status != kStatusOk)
            return counterFailed(status);
        return call.Refuse("------>USBKey_UnlockPin error Usb_UserLogin......\n", kLoginRefused);
    }
    const std::string& reset = TheSettings().defaultPin;
    if (Token().Usb_ReLoadPin(hKey, 17, reset.c_str(), static_cast<std::uint32_t>(reset.size())) != 0) {
        KeyLog::Line("R L  Pin......\n");
        if (const std::uint32_t status = setRemaining(false); status != kStatusOk)
            return counterFailed(status);
        return call.Refuse("------>USBKey_UnlockPin error Usb_ReLoadPin......\n", kLoginRefused);
    }
    if (const std::uint32_t status = setRemaining(true); status != kStatusOk)
        return counterFailed(status);
    return call.End();
}

// A null handle here returns kNullHandle2. newPin must be NUL-terminated, since its length comes
// from strlen.
std::int32_t SetUnlockPin(void* hKey, const char* currentPin, const char* newPin)
{
    ExportCall call("USBKey_SetUnlockPin");
    if (hKey == nullptr)
        return call.NullHandle(kNullHandle2);
    if (currentPin == nullptr || newPin == nullptr)
        return call.Refuse(" error PIN == NULL ......", kArgumentError);
    // The current PIN is six characters; a shorter text is never read past its end.
    const auto currentLength = static_cast<std::uint32_t>(strnlen(currentPin, 6));
    const std::uint32_t rv = Token().Usb_ChangePin(
        hKey, currentPin, currentLength, newPin, static_cast<std::uint32_t>(std::strlen(newPin)));
    if (rv != 0) {
        KeyLog::Line(StatusText("rv = ", rv));
        return call.Fail(" Usb_ChangePin", Code(rv));
    }
    return call.End();
}

// Overwrites the counter without reading it. times is cut to 8 bits, so 300 becomes 44. The layout
// is remaining tries, auto-lock flag, and the maximum twice, then four zero bytes.
std::int32_t SetMaxLoginTimes(void* hKey, std::uint32_t times, std::uint32_t autoLock)
{
    ExportCall call("USBKey_SetMaxLoginTimes");
    if (hKey == nullptr)
        return call.NullHandle(kNullHandle2);
    if (autoLock > 1)
        return call.Refuse("------>USBKey_SetMaxLoginTimes error switch......", kBadSwitch);
    const auto value = static_cast<std::uint8_t>(times);
    const LoginCounter counter { value, static_cast<std::uint8_t>(autoLock), value, value, 0, 0, 0, 0 };
    if (const std::uint32_t status = WriteLoginCounter(hKey, counter); status != kStatusOk)
        return call.Fail(" Usb_ZfKey_Command_Api", Code(status));
    return call.End();
}

// An auto-lock flag of 0 gives -1, and 1 gives the tries left; any other flag leaves *count
// unchanged. A failed read is logged and its status returned through Code, with no ExportCall
// failure.
std::int32_t GetRetryCount(void* hKey, std::int32_t* count)
{
    ExportCall call("USBKey_GetRetryCount");
    if (hKey == nullptr)
        return call.Refuse("------>USBKey_GetRetryCount error hKey=NULL", kNullHandle2);
    if (count == nullptr)
        return call.Refuse("------>USBKey_GetRetryCount error dwCount=NULL", kNullHandle2);
    LoginCounter counter {};
    if (const std::uint32_t status = ReadLoginCounter(hKey, counter); status != kStatusOk) {
        KeyLog::Line(StatusText("dwReturnValue = ", status));
        return Code(status);
    }
    if (counter[1] == 0)
        *count = -1;
    else if (counter[1] == 1)
        *count = counter[0];
    return call.End();
}

// Passes hKey straight to ReadLoginCounter. *locked becomes 1 exactly when byte 0, the tries left,
// is zero.
std::int32_t IsLocked(void* hKey, std::uint8_t* locked)
{
    ExportCall call("USBKey_IsLocked");
    if (locked == nullptr)
        return call.Refuse(" error locked == NULL ......", kArgumentError);
    LoginCounter counter {};
    if (const std::uint32_t status = ReadLoginCounter(hKey, counter); status != kStatusOk)
        return call.Fail(" Usb_ZfKey_Command_Api", Code(status));
    *locked = counter[0] == 0 ? 1 : 0;
    return call.End();
}

// When auto-lock is on, the key is refused with kAutoLockOn. Otherwise only byte 0 is zeroed and
// the other bytes are written back as read.
std::int32_t LockKey(void* hKey)
{
    ExportCall call("USBKey_LockKey");
    if (hKey == nullptr)
        return call.NullHandle(kNullHandle2);
    LoginCounter counter {};
    if (const std::uint32_t status = ReadLoginCounter(hKey, counter); status != kStatusOk)
        return call.Fail(" Usb_ZfKey_Command_Api", Code(status));
    if (counter[1] == 1)
        return call.Refuse("------>USBKey_LockKey error auto lock......", kAutoLockOn);
    counter[0] = 0;
    if (const std::uint32_t status = WriteLoginCounter(hKey, counter); status != kStatusOk)
        return call.Fail(" Usb_ZfKey_Command_Api", Code(status));
    return call.End();
}

// After the null-handle check it always refuses with kUnlockRefused and never contacts the key.
std::int32_t UnlockKPRPin(void* hKey, const char*)
{
    ExportCall call("USBKey_UnlockKPRPin");
    if (hKey == nullptr)
        return call.NullHandle(kNullHandle2);
    return call.Refuse("设备没有锁定，不允许解锁", kUnlockRefused);
}

} // namespace tesker
