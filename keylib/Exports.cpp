// The 72 C entry points; each forwards to its family and lets nothing be thrown across.
#include "Tesker.h"

#include "Exports.h"

#include <exception>

namespace {

// An internal failure (out of memory) answers like a failed document step.
template <typename Call> int32_t Guarded(Call call) noexcept
{
    try {
        return call();
    } catch (...) {
        return -1;
    }
}

} // namespace

extern "C" {

int32_t USBKey_Connect(uint32_t value1, uint32_t value2, USBKEY_HANDLE* phKey)
{
    return Guarded([&] { return tesker::Connect(value1, value2, phKey); });
}

int32_t USBKey_Disconnect(USBKEY_HANDLE* phKey)
{
    return Guarded([&] { return tesker::Disconnect(phKey); });
}

int32_t USBKey_IsConnected(USBKEY_HANDLE hKey, uint32_t* pbConnected)
{
    return Guarded([&] { return tesker::IsConnected(hKey, pbConnected); });
}

int32_t USBKey_Monitor(USBKEY_HANDLE hKey)
{
    return Guarded([&] { return tesker::Monitor(hKey); });
}

int32_t USBKey_LoginRole(USBKEY_HANDLE hKey, uint32_t* pRole)
{
    return Guarded([&] { return tesker::LoginRole(hKey, pRole); });
}

int32_t USBKey_UserLogin(USBKEY_HANDLE hKey, const char* pin, uint32_t pinLength)
{
    return Guarded([&] { return tesker::UserLogin(hKey, pin, pinLength); });
}

int32_t USBKey_UserExit(USBKEY_HANDLE hKey)
{
    return Guarded([&] { return tesker::UserExit(hKey); });
}

int32_t USBKey_ChangePin(
    USBKEY_HANDLE hKey, const char* oldPin, uint32_t oldLength, const char* newPin, uint32_t newLength)
{
    return Guarded([&] { return tesker::ChangePin(hKey, oldPin, oldLength, newPin, newLength); });
}

int32_t USBKey_SetLockTimes(USBKEY_HANDLE hKey, uint32_t times, const char* pin, uint32_t pinLength)
{
    return Guarded([&] { return tesker::SetLockTimes(hKey, times, pin, pinLength); });
}

int32_t USBKey_UnlockPin(USBKEY_HANDLE hKey, const char* unlockPin, uint32_t pinLength)
{
    return Guarded([&] { return tesker::UnlockPin(hKey, unlockPin, pinLength); });
}

int32_t USBKey_SetUnlockPin(USBKEY_HANDLE hKey, const char* currentPin, const char* newPin)
{
    return Guarded([&] { return tesker::SetUnlockPin(hKey, currentPin, newPin); });
}

int32_t USBKey_SetMaxLoginTimes(USBKEY_HANDLE hKey, uint32_t times, uint32_t autoLock)
{
    return Guarded([&] { return tesker::SetMaxLoginTimes(hKey, times, autoLock); });
}

int32_t USBKey_GetRetryCount(USBKEY_HANDLE hKey, int32_t* dwCount)
{
    return Guarded([&] { return tesker::GetRetryCount(hKey, dwCount); });
}

int32_t USBKey_IsLocked(USBKEY_HANDLE hKey, uint8_t* pbLocked)
{
    return Guarded([&] { return tesker::IsLocked(hKey, pbLocked); });
}

int32_t USBKey_LockKey(USBKEY_HANDLE hKey)
{
    return Guarded([&] { return tesker::LockKey(hKey); });
}

int32_t USBKey_UnlockKPRPin(USBKEY_HANDLE hKey, const char* pin, uint32_t /*ignored*/)
{
    return Guarded([&] { return tesker::UnlockKPRPin(hKey, pin); });
}

int32_t USBKey_ReadNSRXX(USBKEY_HANDLE hKey, const char* member, char* value)
{
    return Guarded([&] { return tesker::ReadRecord(tesker::Record::NSRXX, hKey, member, value); });
}

int32_t USBKey_ReadYHXX(USBKEY_HANDLE hKey, const char* member, char* value)
{
    return Guarded([&] { return tesker::ReadRecord(tesker::Record::YHXX, hKey, member, value); });
}

int32_t USBKey_ReadJKXX(USBKEY_HANDLE hKey, const char* member, char* value)
{
    return Guarded([&] { return tesker::ReadRecord(tesker::Record::JKXX, hKey, member, value); });
}

int32_t USBKey_ReadCCXX(USBKEY_HANDLE hKey, const char* member, char* value)
{
    return Guarded([&] { return tesker::ReadRecord(tesker::Record::CCXX, hKey, member, value); });
}

int32_t USBKey_WriteNSRXX(USBKEY_HANDLE hKey, const char* document, uint32_t length)
{
    return Guarded([&] { return tesker::WriteRecord(tesker::Record::NSRXX, hKey, document, length); });
}

int32_t USBKey_WriteYHXX(USBKEY_HANDLE hKey, const char* document, uint32_t length)
{
    return Guarded([&] { return tesker::WriteRecord(tesker::Record::YHXX, hKey, document, length); });
}

int32_t USBKey_WriteJKXX(USBKEY_HANDLE hKey, const char* document, uint32_t length)
{
    return Guarded([&] { return tesker::WriteRecord(tesker::Record::JKXX, hKey, document, length); });
}

int32_t USBKey_UpdateNSRXX(USBKEY_HANDLE hKey, const char* member, const char* value)
{
    return Guarded([&] { return tesker::UpdateRecord(tesker::Record::NSRXX, hKey, member, value); });
}

int32_t USBKey_UpdateYHXX(USBKEY_HANDLE hKey, const char* member, const char* value)
{
    return Guarded([&] { return tesker::UpdateRecord(tesker::Record::YHXX, hKey, member, value); });
}

int32_t USBKey_UpdateJKXX(USBKEY_HANDLE hKey, const char* member, const char* value)
{
    return Guarded([&] { return tesker::UpdateRecord(tesker::Record::JKXX, hKey, member, value); });
}

int32_t USBKey_ReadData(USBKEY_HANDLE hKey, uint32_t dwIndex, uint8_t* lpData, uint32_t* dwDataLength)
{
    return Guarded([&] { return tesker::ReadData(hKey, dwIndex, lpData, dwDataLength); });
}

int32_t USBKey_ReadDataEx(USBKEY_HANDLE hKey, uint32_t dwIndex, uint8_t* lpData, uint32_t* dwDataLength)
{
    return Guarded([&] { return tesker::ReadDataEx(hKey, dwIndex, lpData, dwDataLength); });
}

int32_t USBKey_WriteData(USBKEY_HANDLE hKey, uint32_t dwIndex, const uint8_t* lpData, uint32_t dwDataLength)
{
    return Guarded([&] { return tesker::WriteData(hKey, dwIndex, lpData, dwDataLength); });
}

int32_t USBKey_WriteDataEx(USBKEY_HANDLE hKey, uint32_t dwIndex, const uint8_t* lpData, uint32_t dwDataLength)
{
    return Guarded([&] { return tesker::WriteDataEx(hKey, dwIndex, lpData, dwDataLength); });
}

int32_t USBKey_ReadData4(USBKEY_HANDLE hKey, uint8_t* lpContent, uint32_t* dwFileLength)
{
    return Guarded([&] { return tesker::ReadData4(hKey, lpContent, dwFileLength); });
}

int32_t USBKey_WriteData4(USBKEY_HANDLE hKey, const uint8_t* lpContent, uint32_t dwFileLength)
{
    return Guarded([&] { return tesker::WriteData4(hKey, lpContent, dwFileLength); });
}

int32_t USBKey_ReadFile(
    USBKEY_HANDLE hKey, uint32_t dwIndex, uint8_t* lpContent, const uint32_t* dwFileLength)
{
    return Guarded([&] {
        return tesker::ReadCommandFile("USBKey_ReadFile", hKey, dwIndex, 0, lpContent, dwFileLength);
    });
}

int32_t USBKey_WriteFile(
    USBKEY_HANDLE hKey, uint32_t dwIndex, const uint8_t* lpContent, uint32_t dwFileLength)
{
    return Guarded([&] {
        return tesker::WriteCommandFile("USBKey_WriteFile", hKey, dwIndex, 0, lpContent, dwFileLength);
    });
}

int32_t USBKey_ReadOffFile(
    USBKEY_HANDLE hKey, uint32_t dwIndex, uint32_t offset, uint8_t* lpContent, const uint32_t* dwFileLength)
{
    return Guarded([&] {
        return tesker::ReadCommandFile("USBKey_ReadOffFile", hKey, dwIndex, offset, lpContent, dwFileLength);
    });
}

int32_t USBKey_WriteOffFile(
    USBKEY_HANDLE hKey, uint32_t dwIndex, uint32_t offset, const uint8_t* lpContent, uint32_t dwFileLength)
{
    return Guarded([&] {
        return tesker::WriteCommandFile(
            "USBKey_WriteOffFile", hKey, dwIndex, offset, lpContent, dwFileLength);
    });
}

int32_t USBKey_ReadSet(USBKEY_HANDLE hKey, uint8_t* content, uint32_t /*ignored*/)
{
    return Guarded([&] { return tesker::ReadSet(hKey, content); });
}

int32_t USBKey_WriteSet(USBKEY_HANDLE hKey, const uint8_t* content, uint32_t length)
{
    return Guarded([&] { return tesker::WriteSet(hKey, content, length); });
}

int32_t USBKey_ReadRovaInData(
    USBKEY_HANDLE hKey, uint32_t dwFileOffLength, uint8_t* lpContent, uint32_t* dwFileLength)
{
    return Guarded([&] { return tesker::ReadRovaInData(hKey, dwFileOffLength, lpContent, dwFileLength); });
}

int32_t USBKey_WriteRovaInData(
    USBKEY_HANDLE hKey, uint32_t dwFileOffLength, const uint8_t* lpContent, uint32_t dwFileLength)
{
    return Guarded([&] { return tesker::WriteRovaInData(hKey, dwFileOffLength, lpContent, dwFileLength); });
}

int32_t USBKey_CreateRovaInData(USBKEY_HANDLE hKey)
{
    return Guarded([&] { return tesker::CreateRovaInData(hKey); });
}

int32_t USBKey_InitIfCaData(USBKEY_HANDLE hKey, const uint8_t* lpUKIfCa)
{
    return Guarded([&] { return tesker::InitIfCaData(hKey, lpUKIfCa); });
}

int32_t USBKey_InitGLY(
    USBKEY_HANDLE hKey, const char* lpKPRDM, const char* name, const char* password, const char* loginPin)
{
    return Guarded([&] { return tesker::InitGLY(hKey, lpKPRDM, name, password, loginPin); });
}

int32_t USBKey_ResetGLYMM(
    USBKEY_HANDLE hKey, const char* newPassword, uint32_t newLength, const char* loginPin, uint32_t pinLength)
{
    return Guarded([&] { return tesker::ResetGLYMM(hKey, newPassword, newLength, loginPin, pinLength); });
}

int32_t USBKey_AddKPR(USBKEY_HANDLE hKey, const char* code, const char* name, const char* password,
    uint32_t passwordLength, uint32_t validity)
{
    return Guarded([&] { return tesker::AddKPR(hKey, code, name, password, passwordLength, validity); });
}

int32_t USBKey_DeleteKPR(USBKEY_HANDLE hKey, const char* code)
{
    return Guarded([&] { return tesker::DeleteKPR(hKey, code); });
}

int32_t USBKey_ChangeKPRXX(
    USBKEY_HANDLE hKey, const char* code, const char* newCode, const char* validity, const char* newName)
{
    return Guarded([&] { return tesker::ChangeKPRXX(hKey, code, newCode, validity, newName); });
}

int32_t USBKey_ChangeKPRMM(USBKEY_HANDLE hKey, const char* code, const char* oldPassword, uint8_t oldLength,
    const char* newPassword, uint8_t newLength)
{
    return Guarded(
        [&] { return tesker::ChangeKPRMM(hKey, code, oldPassword, oldLength, newPassword, newLength); });
}

int32_t USBKey_ResetKPRMM(USBKEY_HANDLE hKey, const char* code, const char* newPassword, uint32_t newLength)
{
    return Guarded([&] { return tesker::ResetKPRMM(hKey, code, newPassword, newLength); });
}

int32_t USBKey_LoginKPR(USBKEY_HANDLE hKey, const char* code, const char* password, uint32_t length)
{
    return Guarded([&] { return tesker::LoginKPR(hKey, code, password, length); });
}

int32_t USBKey_ExitKPR(USBKEY_HANDLE hKey)
{
    return Guarded([&] { return tesker::ExitKPR(hKey); });
}

int32_t USBKey_GetKPRXX(USBKEY_HANDLE hKey, char* list)
{
    return Guarded([&] { return tesker::GetKPRXX(hKey, list); });
}

int32_t USBKey_WriteFPHM(USBKEY_HANDLE hKey, const uint8_t* lpHMXX, uint32_t dwLength)
{
    return Guarded([&] { return tesker::WriteFPHM(hKey, lpHMXX, dwLength); });
}

int32_t USBKey_ReadFPHM(USBKEY_HANDLE hKey, uint8_t* lpHMXX, uint32_t* dwLength)
{
    return Guarded([&] { return tesker::ReadFPHM(hKey, lpHMXX, dwLength); });
}

int32_t USBKey_ClearFPHM(USBKEY_HANDLE hKey)
{
    return Guarded([&] { return tesker::ClearFPHM(hKey); });
}

int32_t USBKey_WriteFPMX(USBKEY_HANDLE hKey, const char* lpMXXX, uint32_t dwLength)
{
    return Guarded([&] { return tesker::WriteFPMX(hKey, lpMXXX, dwLength); });
}

int32_t USBKey_ReadFPMX(USBKEY_HANDLE hKey, uint32_t dwIndex, char* lpFPMX, uint32_t* dwLength)
{
    return Guarded([&] { return tesker::ReadFPMX(hKey, dwIndex, lpFPMX, dwLength); });
}

int32_t USBKey_ReadFPMXALL(USBKEY_HANDLE hKey, char* lpFPMX, uint32_t* dwLength)
{
    return Guarded([&] { return tesker::ReadFPMXALL(hKey, lpFPMX, dwLength); });
}

int32_t USBKey_GetFPMXCount(USBKEY_HANDLE hKey, uint32_t* count)
{
    return Guarded([&] { return tesker::GetFPMXCount(hKey, count); });
}

int32_t USBKey_ClearMXXX(USBKEY_HANDLE hKey)
{
    return Guarded([&] { return tesker::ClearMXXX(hKey); });
}

int32_t USBKey_WriteAKz(USBKEY_HANDLE hKey, const char* lpAKZ, uint32_t dwAKzLen)
{
    return Guarded([&] { return tesker::WriteChipKey(true, hKey, lpAKZ, dwAKzLen); });
}

int32_t USBKey_WriteDKz(USBKEY_HANDLE hKey, const char* lpDKZ, uint32_t dwDKzLen)
{
    return Guarded([&] { return tesker::WriteChipKey(false, hKey, lpDKZ, dwDKzLen); });
}

int32_t USBKey_GetIDVK(USBKEY_HANDLE hKey, const uint8_t* input16, char* identifier, char* key)
{
    return Guarded([&] { return tesker::GetIDVK(hKey, input16, identifier, key); });
}

int32_t USBKey_GetTestCode(USBKEY_HANDLE hKey, const uint8_t* input48, char* code)
{
    return Guarded([&] { return tesker::GetTestCode(hKey, input48, code); });
}

int32_t USBKey_Get_SecurityCode(USBKEY_HANDLE hKey, const uint8_t* input48, uint32_t /*ignored*/, char* code)
{
    return Guarded([&] { return tesker::GetSecurityCode(hKey, input48, code); });
}

int32_t USBKey_GetChipID(USBKEY_HANDLE hKey, char* identifier)
{
    return Guarded([&] { return tesker::GetChipID(hKey, identifier); });
}

int32_t USBKey_GetRandom(USBKEY_HANDLE hKey, uint32_t count, char* text)
{
    return Guarded([&] { return tesker::GetRandom(hKey, count, text); });
}

int32_t USBKey_SelfTest(USBKEY_HANDLE hKey)
{
    return Guarded([&] { return tesker::SelfTest(hKey); });
}

int32_t USBKey_WriteTimer(USBKEY_HANDLE hKey, const char* clockText, uint32_t /*ignored*/)
{
    return Guarded([&] { return tesker::WriteTimer(hKey, clockText); });
}

int32_t USBKey_ReadTimer(USBKEY_HANDLE hKey, char* clockText)
{
    return Guarded([&] { return tesker::ReadTimer(hKey, clockText); });
}

int32_t USBKey_LockCert(USBKEY_HANDLE hKey, uint32_t /*ignored*/)
{
    return Guarded([&] { return tesker::SetCertLock(true, hKey); });
}

int32_t USBKey_UnlockCert(USBKEY_HANDLE hKey, uint32_t /*ignored*/)
{
    return Guarded([&] { return tesker::SetCertLock(false, hKey); });
}

} // extern "C"
