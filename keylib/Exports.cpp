// The 72 C entry points, made from the export list: each forwards to its family and lets nothing be
// thrown across.
#include "contracts/Tesker.h"

#include "Attach.h"
#include "Exports.h"

namespace {

// An internal failure (out of memory) answers like a failed document step.
template <typename Call> int32_t Guarded(Call call) noexcept
{
    // Combined with noexcept, this keeps any exception from crossing the C boundary.
    try {
        return call();
    } catch (...) {
        return -1;
    }
}

// The family call behind each export, by the export's name; parameters named "ignored" end here.
namespace forward {

using namespace tesker;

// Each alias carries the export's own name, so TESKER_DEFINE can call forward::name with the same
// token it defines.
constexpr auto USBKey_Connect = Connect;
constexpr auto USBKey_Disconnect = Disconnect;
constexpr auto USBKey_IsConnected = IsConnected;
constexpr auto USBKey_Monitor = Monitor;

constexpr auto USBKey_LoginRole = LoginRole;
constexpr auto USBKey_UserLogin = UserLogin;
constexpr auto USBKey_UserExit = UserExit;
constexpr auto USBKey_ChangePin = ChangePin;
constexpr auto USBKey_SetLockTimes = SetLockTimes;
constexpr auto USBKey_UnlockPin = UnlockPin;
constexpr auto USBKey_SetUnlockPin = SetUnlockPin;
constexpr auto USBKey_SetMaxLoginTimes = SetMaxLoginTimes;
constexpr auto USBKey_GetRetryCount = GetRetryCount;
constexpr auto USBKey_IsLocked = IsLocked;
constexpr auto USBKey_LockKey = LockKey;
// The third parameter is accepted and dropped; only the handle and pin reach UnlockKPRPin.
constexpr auto USBKey_UnlockKPRPin
    = [](void* hKey, const char* pin, uint32_t) { return UnlockKPRPin(hKey, pin); };

// Fixes the record as the first argument and forwards whatever argument list the export passes, so
// one template serves every record.
template <Record record>
constexpr auto Read = [](auto... arguments) { return ReadRecord(record, arguments...); };
template <Record record>
constexpr auto Write = [](auto... arguments) { return WriteRecord(record, arguments...); };
template <Record record>
constexpr auto Update = [](auto... arguments) { return UpdateRecord(record, arguments...); };
constexpr auto USBKey_ReadNSRXX = Read<Record::NSRXX>;
constexpr auto USBKey_ReadYHXX = Read<Record::YHXX>;
constexpr auto USBKey_ReadJKXX = Read<Record::JKXX>;
constexpr auto USBKey_ReadCCXX = Read<Record::CCXX>;
constexpr auto USBKey_WriteNSRXX = Write<Record::NSRXX>;
constexpr auto USBKey_WriteYHXX = Write<Record::YHXX>;
constexpr auto USBKey_WriteJKXX = Write<Record::JKXX>;
constexpr auto USBKey_UpdateNSRXX = Update<Record::NSRXX>;
constexpr auto USBKey_UpdateYHXX = Update<Record::YHXX>;
constexpr auto USBKey_UpdateJKXX = Update<Record::JKXX>;

constexpr auto USBKey_ReadData = ReadData;
constexpr auto USBKey_ReadDataEx = ReadDataEx;
constexpr auto USBKey_WriteData = WriteData;
constexpr auto USBKey_WriteDataEx = WriteDataEx;
constexpr auto USBKey_ReadData4 = ReadData4;
constexpr auto USBKey_WriteData4 = WriteData4;
// Fixes offset 0 and the log name "USBKey_ReadFile"; the Off variants pass the caller's offset
// through instead.
constexpr auto USBKey_ReadFile = [](void* hKey, uint32_t index, uint8_t* content, const uint32_t* length) {
    return ReadCommandFile("USBKey_ReadFile", hKey, index, 0, content, length);
};
constexpr auto USBKey_WriteFile = [](void* hKey, uint32_t index, const uint8_t* content, uint32_t length) {
    return WriteCommandFile("USBKey_WriteFile", hKey, index, 0, content, length);
};
constexpr auto USBKey_ReadOffFile
    = [](auto... arguments) { return ReadCommandFile("USBKey_ReadOffFile", arguments...); };
constexpr auto USBKey_WriteOffFile
    = [](auto... arguments) { return WriteCommandFile("USBKey_WriteOffFile", arguments...); };
// The length parameter is dropped; ReadSet gets only the handle and buffer.
constexpr auto USBKey_ReadSet = [](void* hKey, uint8_t* content, uint32_t) { return ReadSet(hKey, content); };
constexpr auto USBKey_WriteSet = WriteSet;
constexpr auto USBKey_ReadRovaInData = ReadRovaInData;
constexpr auto USBKey_WriteRovaInData = WriteRovaInData;
constexpr auto USBKey_CreateRovaInData = CreateRovaInData;
constexpr auto USBKey_InitIfCaData = InitIfCaData;

constexpr auto USBKey_InitGLY = InitGLY;
constexpr auto USBKey_ResetGLYMM = ResetGLYMM;
constexpr auto USBKey_AddKPR = AddKPR;
constexpr auto USBKey_DeleteKPR = DeleteKPR;
constexpr auto USBKey_ChangeKPRXX = ChangeKPRXX;
constexpr auto USBKey_ChangeKPRMM = ChangeKPRMM;
constexpr auto USBKey_ResetKPRMM = ResetKPRMM;
constexpr auto USBKey_LoginKPR = LoginKPR;
constexpr auto USBKey_ExitKPR = ExitKPR;
constexpr auto USBKey_GetKPRXX = GetKPRXX;

constexpr auto USBKey_WriteFPHM = WriteFPHM;
constexpr auto USBKey_ReadFPHM = ReadFPHM;
constexpr auto USBKey_ClearFPHM = ClearFPHM;
constexpr auto USBKey_WriteFPMX = WriteFPMX;
constexpr auto USBKey_ReadFPMX = ReadFPMX;
constexpr auto USBKey_ReadFPMXALL = ReadFPMXALL;
constexpr auto USBKey_GetFPMXCount = GetFPMXCount;
constexpr auto USBKey_ClearMXXX = ClearMXXX;

// true selects the authentication-key write and its log name; false selects the other key.
constexpr auto USBKey_WriteAKz = [](auto... arguments) { return WriteChipKey(true, arguments...); };
constexpr auto USBKey_WriteDKz = [](auto... arguments) { return WriteChipKey(false, arguments...); };
constexpr auto USBKey_GetIDVK = GetIDVK;
constexpr auto USBKey_GetTestCode = GetTestCode;
// The input length is dropped; the chip call is always given kCodeInput bytes.
constexpr auto USBKey_Get_SecurityCode = [](void* hKey, const uint8_t* input, uint32_t, char* code) {
    return GetSecurityCode(hKey, input, code);
};
constexpr auto USBKey_GetChipID = GetChipID;
constexpr auto USBKey_GetRandom = GetRandom;
constexpr auto USBKey_SelfTest = SelfTest;
// The trailing length is dropped, and WriteTimer checks the text's length on its own.
constexpr auto USBKey_WriteTimer
    = [](void* hKey, const char* clockText, uint32_t) { return WriteTimer(hKey, clockText); };
constexpr auto USBKey_ReadTimer = ReadTimer;
// The trailing parameter is dropped; each export fixes whether the certificate is locked or
// unlocked.
constexpr auto USBKey_LockCert = [](void* hKey, uint32_t) { return SetCertLock(true, hKey); };
constexpr auto USBKey_UnlockCert = [](void* hKey, uint32_t) { return SetCertLock(false, hKey); };

} // namespace forward

} // namespace

// A library loaded although its token API could not be bound (a plain dlopen does not ask) answers every
// call without touching it.
#define TESKER_DEFINE(name, parameters, arguments)                                                           \
    int32_t name parameters                                                                                  \
    {                                                                                                        \
        if (!tesker::IsAttached())                                                                           \
            return TESKER_NOT_READY;                                                                         \
        return Guarded([&] { return forward::name arguments; });                                             \
    }

extern "C" {
// Expands the export list inside extern "C", so each entry gets C linkage, checks IsAttached, and
// runs its forward call under Guarded.
TESKER_EXPORTS(TESKER_DEFINE)
}
