/* Tesker: the tax-control USB key library. 72 exports; every one answers a 32-bit status code
   (0 success, 4097 argument or record error, 4098 null handle in some exports, -1 document step failed,
   36864 login refused with the counter updated, others from the key). */
#ifndef TESKER_H
#define TESKER_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The record, data and role exports compare this handle with null before touching the key. */
typedef void* USBKEY_HANDLE;

/* Gives each export default visibility so it stays in the shared library's dynamic symbol table
   even when other symbols are hidden. */
#define TESKER_API __attribute__((visibility("default")))

/* Connection */
TESKER_API int32_t USBKey_Connect(uint32_t value1, uint32_t value2, USBKEY_HANDLE* phKey);
TESKER_API int32_t USBKey_Disconnect(USBKEY_HANDLE* phKey);
TESKER_API int32_t USBKey_IsConnected(USBKEY_HANDLE hKey, uint32_t* pbConnected);
TESKER_API int32_t USBKey_Monitor(USBKEY_HANDLE hKey);

/* Roles, login and PINs */
TESKER_API int32_t USBKey_LoginRole(USBKEY_HANDLE hKey, uint32_t* pRole);
/* Exactly pinLength bytes are used, so pin needs no terminator. */
TESKER_API int32_t USBKey_UserLogin(USBKEY_HANDLE hKey, const char* pin, uint32_t pinLength);
TESKER_API int32_t USBKey_UserExit(USBKEY_HANDLE hKey);
TESKER_API int32_t USBKey_ChangePin(
    USBKEY_HANDLE hKey, const char* oldPin, uint32_t oldLength, const char* newPin, uint32_t newLength);
/* Logs in with pin, then stores times as four little-endian bytes in NVTR_PZF. */
TESKER_API int32_t USBKey_SetLockTimes(
    USBKEY_HANDLE hKey, uint32_t times, const char* pin, uint32_t pinLength);
/* On failure the key is left with no tries remaining, and 36864 is returned. */
TESKER_API int32_t USBKey_UnlockPin(USBKEY_HANDLE hKey, const char* unlockPin, uint32_t pinLength);
/* At most six characters of currentPin are read; newPin must end in a NUL. */
TESKER_API int32_t USBKey_SetUnlockPin(USBKEY_HANDLE hKey, const char* currentPin, const char* newPin);
/* times is taken modulo 256 and becomes both the remaining and the maximum tries; autoLock must be
   0 or 1. */
TESKER_API int32_t USBKey_SetMaxLoginTimes(USBKEY_HANDLE hKey, uint32_t times, uint32_t autoLock);
/* Gives -1 when auto-lock is off, or the tries left when it is on. */
TESKER_API int32_t USBKey_GetRetryCount(USBKEY_HANDLE hKey, int32_t* dwCount);
/* *pbLocked is 1 when no tries remain, else 0. */
TESKER_API int32_t USBKey_IsLocked(USBKEY_HANDLE hKey, uint8_t* pbLocked);
/* Refused while auto-lock is on; otherwise sets the tries left to zero. */
TESKER_API int32_t USBKey_LockKey(USBKEY_HANDLE hKey);
/* Always refused, whatever pin is given. */
TESKER_API int32_t USBKey_UnlockKPRPin(USBKEY_HANDLE hKey, const char* pin, uint32_t ignored);

/* Records; a read copies the value without a NUL into a zeroed buffer of at least 1500 bytes */
TESKER_API int32_t USBKey_ReadNSRXX(USBKEY_HANDLE hKey, const char* member, char* value);
TESKER_API int32_t USBKey_ReadYHXX(USBKEY_HANDLE hKey, const char* member, char* value);
TESKER_API int32_t USBKey_ReadJKXX(USBKEY_HANDLE hKey, const char* member, char* value);
TESKER_API int32_t USBKey_ReadCCXX(USBKEY_HANDLE hKey, const char* member, char* value);
/* Each write replaces the whole file with length bytes and does not check the JSON. */
TESKER_API int32_t USBKey_WriteNSRXX(USBKEY_HANDLE hKey, const char* document, uint32_t length);
TESKER_API int32_t USBKey_WriteYHXX(USBKEY_HANDLE hKey, const char* document, uint32_t length);
TESKER_API int32_t USBKey_WriteJKXX(USBKEY_HANDLE hKey, const char* document, uint32_t length);
/* Each update sets one member to a JSON string value and writes the whole file back. */
TESKER_API int32_t USBKey_UpdateNSRXX(USBKEY_HANDLE hKey, const char* member, const char* value);
TESKER_API int32_t USBKey_UpdateYHXX(USBKEY_HANDLE hKey, const char* member, const char* value);
TESKER_API int32_t USBKey_UpdateJKXX(USBKEY_HANDLE hKey, const char* member, const char* value);

/* Data files */
TESKER_API int32_t USBKey_ReadData(
    USBKEY_HANDLE hKey, uint32_t dwIndex, uint8_t* lpData, uint32_t* dwDataLength);
/* dwIndex 0 or 1; a null lpData only reports the length. */
TESKER_API int32_t USBKey_ReadDataEx(
    USBKEY_HANDLE hKey, uint32_t dwIndex, uint8_t* lpData, uint32_t* dwDataLength);
/* dwIndex 0 to 3; lpData must not be null. */
TESKER_API int32_t USBKey_WriteData(
    USBKEY_HANDLE hKey, uint32_t dwIndex, const uint8_t* lpData, uint32_t dwDataLength);
/* dwIndex 0 or 1. */
TESKER_API int32_t USBKey_WriteDataEx(
    USBKEY_HANDLE hKey, uint32_t dwIndex, const uint8_t* lpData, uint32_t dwDataLength);
/* A null lpContent reports 0 without reading; otherwise lpContent must hold up to 59392 bytes. */
TESKER_API int32_t USBKey_ReadData4(USBKEY_HANDLE hKey, uint8_t* lpContent, uint32_t* dwFileLength);
/* Creates DataEx4 when it does not yet exist, then overwrites it. */
TESKER_API int32_t USBKey_WriteData4(USBKEY_HANDLE hKey, const uint8_t* lpContent, uint32_t dwFileLength);
TESKER_API int32_t USBKey_ReadFile(
    USBKEY_HANDLE hKey, uint32_t dwIndex, uint8_t* lpContent, const uint32_t* dwFileLength);
TESKER_API int32_t USBKey_WriteFile(
    USBKEY_HANDLE hKey, uint32_t dwIndex, const uint8_t* lpContent, uint32_t dwFileLength);
TESKER_API int32_t USBKey_ReadOffFile(
    USBKEY_HANDLE hKey, uint32_t dwIndex, uint32_t offset, uint8_t* lpContent, const uint32_t* dwFileLength);
TESKER_API int32_t USBKey_WriteOffFile(
    USBKEY_HANDLE hKey, uint32_t dwIndex, uint32_t offset, const uint8_t* lpContent, uint32_t dwFileLength);
/* Reads the Version file into a buffer of at least 1024 bytes; a missing file returns 0 and leaves
   content untouched. */
TESKER_API int32_t USBKey_ReadSet(USBKEY_HANDLE hKey, uint8_t* content, uint32_t ignored);
TESKER_API int32_t USBKey_WriteSet(USBKEY_HANDLE hKey, const uint8_t* content, uint32_t length);
/* Offset plus *dwFileLength may not exceed 2048; a null lpContent sets *dwFileLength to the bytes
   read. */
TESKER_API int32_t USBKey_ReadRovaInData(
    USBKEY_HANDLE hKey, uint32_t dwFileOffLength, uint8_t* lpContent, uint32_t* dwFileLength);
/* Offset plus dwFileLength may not exceed 2048. */
TESKER_API int32_t USBKey_WriteRovaInData(
    USBKEY_HANDLE hKey, uint32_t dwFileOffLength, const uint8_t* lpContent, uint32_t dwFileLength);
/* An existing file counts as success, so repeated calls return 0. */
TESKER_API int32_t USBKey_CreateRovaInData(USBKEY_HANDLE hKey);
/* lpUKIfCa points at one byte, 0 or 1. A 1 resets the issuer list and empties NSRXX, JKXX and
   YHXX; 0 does nothing. A null handle or a bad byte gives 4098. */
TESKER_API int32_t USBKey_InitIfCaData(USBKEY_HANDLE hKey, const uint8_t* lpUKIfCa);

/* Invoice issuers */
TESKER_API int32_t USBKey_InitGLY(
    USBKEY_HANDLE hKey, const char* lpKPRDM, const char* name, const char* password, const char* loginPin);
TESKER_API int32_t USBKey_ResetGLYMM(USBKEY_HANDLE hKey, const char* newPassword, uint32_t newLength,
    const char* loginPin, uint32_t pinLength);
TESKER_API int32_t USBKey_AddKPR(USBKEY_HANDLE hKey, const char* code, const char* name, const char* password,
    uint32_t passwordLength, uint32_t validity);
TESKER_API int32_t USBKey_DeleteKPR(USBKEY_HANDLE hKey, const char* code);
TESKER_API int32_t USBKey_ChangeKPRXX(
    USBKEY_HANDLE hKey, const char* code, const char* newCode, const char* validity, const char* newName);
TESKER_API int32_t USBKey_ChangeKPRMM(USBKEY_HANDLE hKey, const char* code, const char* oldPassword,
    uint8_t oldLength, const char* newPassword, uint8_t newLength);
TESKER_API int32_t USBKey_ResetKPRMM(
    USBKEY_HANDLE hKey, const char* code, const char* newPassword, uint32_t newLength);
TESKER_API int32_t USBKey_LoginKPR(
    USBKEY_HANDLE hKey, const char* code, const char* password, uint32_t length);
TESKER_API int32_t USBKey_ExitKPR(USBKEY_HANDLE hKey);
TESKER_API int32_t USBKey_GetKPRXX(USBKEY_HANDLE hKey, char* list);

/* Invoice numbers and details in the hidden area */
TESKER_API int32_t USBKey_WriteFPHM(USBKEY_HANDLE hKey, const uint8_t* lpHMXX, uint32_t dwLength);
TESKER_API int32_t USBKey_ReadFPHM(USBKEY_HANDLE hKey, uint8_t* lpHMXX, uint32_t* dwLength);
TESKER_API int32_t USBKey_ClearFPHM(USBKEY_HANDLE hKey);
TESKER_API int32_t USBKey_WriteFPMX(USBKEY_HANDLE hKey, const char* lpMXXX, uint32_t dwLength);
TESKER_API int32_t USBKey_ReadFPMX(USBKEY_HANDLE hKey, uint32_t dwIndex, char* lpFPMX, uint32_t* dwLength);
TESKER_API int32_t USBKey_ReadFPMXALL(USBKEY_HANDLE hKey, char* lpFPMX, uint32_t* dwLength);
TESKER_API int32_t USBKey_GetFPMXCount(USBKEY_HANDLE hKey, uint32_t* count);
TESKER_API int32_t USBKey_ClearMXXX(USBKEY_HANDLE hKey);

/* Security chip, random numbers, clock and certificate lock */
TESKER_API int32_t USBKey_WriteAKz(USBKEY_HANDLE hKey, const char* lpAKZ, uint32_t dwAKzLen);
TESKER_API int32_t USBKey_WriteDKz(USBKEY_HANDLE hKey, const char* lpDKZ, uint32_t dwDKzLen);
TESKER_API int32_t USBKey_GetIDVK(USBKEY_HANDLE hKey, const uint8_t* input16, char* identifier, char* key);
TESKER_API int32_t USBKey_GetTestCode(USBKEY_HANDLE hKey, const uint8_t* input48, char* code);
TESKER_API int32_t USBKey_Get_SecurityCode(
    USBKEY_HANDLE hKey, const uint8_t* input48, uint32_t ignored, char* code);
TESKER_API int32_t USBKey_GetChipID(USBKEY_HANDLE hKey, char* identifier);
TESKER_API int32_t USBKey_GetRandom(USBKEY_HANDLE hKey, uint32_t count, char* text);
TESKER_API int32_t USBKey_SelfTest(USBKEY_HANDLE hKey);
TESKER_API int32_t USBKey_WriteTimer(USBKEY_HANDLE hKey, const char* clockText, uint32_t ignored);
TESKER_API int32_t USBKey_ReadTimer(USBKEY_HANDLE hKey, char* clockText);
TESKER_API int32_t USBKey_LockCert(USBKEY_HANDLE hKey, uint32_t ignored);
TESKER_API int32_t USBKey_UnlockCert(USBKEY_HANDLE hKey, uint32_t ignored);

#ifdef __cplusplus
}
#endif

#endif
