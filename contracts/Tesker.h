/* Tesker: the tax-control USB key library. 72 exports; every one answers a 32-bit status code
   (0 success, 4097 argument or record error, 4098 null handle in some exports, -1 document step failed,
   36864 login refused with the counter updated, TESKER_NOT_READY when the library was loaded although its
   token API could not be bound, others from the key). */
#ifndef TESKER_H
#define TESKER_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* An opaque handle: USBKey_Connect fills it through phKey, USBKey_Disconnect takes its address,
   and the other exports take it by value. A null handle answers 4098 in some exports. */
typedef void* USBKEY_HANDLE;

/* Every export's answer while the library is not attached (its token API missing or incomplete). */
#define TESKER_NOT_READY 4105

/* Every declaration below carries this attribute, so the exports keep default visibility in a
   shared library built with hidden symbols; the attribute is the GCC and Clang form. */
#define TESKER_API __attribute__((visibility("default")))

/* The exports, for the declarations below and for tables over them: X(name, parameters, arguments) for
   each, where arguments names the parameters in order. */
/* clang-format off */
#define TESKER_EXPORTS(X)                                                                                    \
    /* Connection */                                                                                         \
    X(USBKey_Connect, (uint32_t value1, uint32_t value2, USBKEY_HANDLE* phKey), (value1, value2, phKey))     \
    X(USBKey_Disconnect, (USBKEY_HANDLE* phKey), (phKey))                                                    \
    X(USBKey_IsConnected, (USBKEY_HANDLE hKey, uint32_t* pbConnected), (hKey, pbConnected))                  \
    X(USBKey_Monitor, (USBKEY_HANDLE hKey), (hKey))                                                          \
    /* Roles, login and PINs */                                                                              \
    X(USBKey_LoginRole, (USBKEY_HANDLE hKey, uint32_t* pRole), (hKey, pRole))                                \
    X(USBKey_UserLogin, (USBKEY_HANDLE hKey, const char* pin, uint32_t pinLength), (hKey, pin, pinLength))   \
    X(USBKey_UserExit, (USBKEY_HANDLE hKey), (hKey))                                                         \
    X(USBKey_ChangePin, (USBKEY_HANDLE hKey, const char* oldPin, uint32_t oldLength, const char* newPin,     \
        uint32_t newLength),                                                                                 \
        (hKey, oldPin, oldLength, newPin, newLength))                                                        \
    X(USBKey_SetLockTimes, (USBKEY_HANDLE hKey, uint32_t times, const char* pin, uint32_t pinLength),        \
        (hKey, times, pin, pinLength))                                                                       \
    X(USBKey_UnlockPin, (USBKEY_HANDLE hKey, const char* unlockPin, uint32_t pinLength),                     \
        (hKey, unlockPin, pinLength))                                                                        \
    X(USBKey_SetUnlockPin, (USBKEY_HANDLE hKey, const char* currentPin, const char* newPin),                 \
        (hKey, currentPin, newPin))                                                                          \
    X(USBKey_SetMaxLoginTimes, (USBKEY_HANDLE hKey, uint32_t times, uint32_t autoLock),                      \
        (hKey, times, autoLock))                                                                             \
    X(USBKey_GetRetryCount, (USBKEY_HANDLE hKey, int32_t* dwCount), (hKey, dwCount))                         \
    X(USBKey_IsLocked, (USBKEY_HANDLE hKey, uint8_t* pbLocked), (hKey, pbLocked))                            \
    X(USBKey_LockKey, (USBKEY_HANDLE hKey), (hKey))                                                          \
    X(USBKey_UnlockKPRPin, (USBKEY_HANDLE hKey, const char* pin, uint32_t ignored), (hKey, pin, ignored))    \
    /* Records; a read copies the value without a NUL into a zeroed buffer of at least 1500 bytes */         \
    X(USBKey_ReadNSRXX, (USBKEY_HANDLE hKey, const char* member, char* value), (hKey, member, value))        \
    X(USBKey_ReadYHXX, (USBKEY_HANDLE hKey, const char* member, char* value), (hKey, member, value))         \
    X(USBKey_ReadJKXX, (USBKEY_HANDLE hKey, const char* member, char* value), (hKey, member, value))         \
    X(USBKey_ReadCCXX, (USBKEY_HANDLE hKey, const char* member, char* value), (hKey, member, value))         \
    X(USBKey_WriteNSRXX, (USBKEY_HANDLE hKey, const char* document, uint32_t length),                        \
        (hKey, document, length))                                                                            \
    X(USBKey_WriteYHXX, (USBKEY_HANDLE hKey, const char* document, uint32_t length),                         \
        (hKey, document, length))                                                                            \
    X(USBKey_WriteJKXX, (USBKEY_HANDLE hKey, const char* document, uint32_t length),                         \
        (hKey, document, length))                                                                            \
    X(USBKey_UpdateNSRXX, (USBKEY_HANDLE hKey, const char* member, const char* value),                       \
        (hKey, member, value))                                                                               \
    X(USBKey_UpdateYHXX, (USBKEY_HANDLE hKey, const char* member, const char* value), (hKey, member, value)) \
    X(USBKey_UpdateJKXX, (USBKEY_HANDLE hKey, const char* member, const char* value), (hKey, member, value)) \
    /* Data files */                                                                                         \
    X(USBKey_ReadData, (USBKEY_HANDLE hKey, uint32_t dwIndex, uint8_t* lpData, uint32_t* dwDataLength),      \
        (hKey, dwIndex, lpData, dwDataLength))                                                               \
    X(USBKey_ReadDataEx, (USBKEY_HANDLE hKey, uint32_t dwIndex, uint8_t* lpData, uint32_t* dwDataLength),    \
        (hKey, dwIndex, lpData, dwDataLength))                                                               \
    X(USBKey_WriteData, (USBKEY_HANDLE hKey, uint32_t dwIndex, const uint8_t* lpData,                        \
        uint32_t dwDataLength),                                                                              \
        (hKey, dwIndex, lpData, dwDataLength))                                                               \
    X(USBKey_WriteDataEx, (USBKEY_HANDLE hKey, uint32_t dwIndex, const uint8_t* lpData,                      \
        uint32_t dwDataLength),                                                                              \
        (hKey, dwIndex, lpData, dwDataLength))                                                               \
    X(USBKey_ReadData4, (USBKEY_HANDLE hKey, uint8_t* lpContent, uint32_t* dwFileLength),                    \
        (hKey, lpContent, dwFileLength))                                                                     \
    X(USBKey_WriteData4, (USBKEY_HANDLE hKey, const uint8_t* lpContent, uint32_t dwFileLength),              \
        (hKey, lpContent, dwFileLength))                                                                     \
    X(USBKey_ReadFile, (USBKEY_HANDLE hKey, uint32_t dwIndex, uint8_t* lpContent,                            \
        const uint32_t* dwFileLength),                                                                       \
        (hKey, dwIndex, lpContent, dwFileLength))                                                            \
    X(USBKey_WriteFile, (USBKEY_HANDLE hKey, uint32_t dwIndex, const uint8_t* lpContent,                     \
        uint32_t dwFileLength),                                                                              \
        (hKey, dwIndex, lpContent, dwFileLength))                                                            \
    X(USBKey_ReadOffFile, (USBKEY_HANDLE hKey, uint32_t dwIndex, uint32_t offset, uint8_t* lpContent,        \
        const uint32_t* dwFileLength),                                                                       \
        (hKey, dwIndex, offset, lpContent, dwFileLength))                                                    \
    X(USBKey_WriteOffFile, (USBKEY_HANDLE hKey, uint32_t dwIndex, uint32_t offset, const uint8_t* lpContent, \
        uint32_t dwFileLength),                                                                              \
        (hKey, dwIndex, offset, lpContent, dwFileLength))                                                    \
    X(USBKey_ReadSet, (USBKEY_HANDLE hKey, uint8_t* content, uint32_t ignored), (hKey, content, ignored))    \
    X(USBKey_WriteSet, (USBKEY_HANDLE hKey, const uint8_t* content, uint32_t length),                        \
        (hKey, content, length))                                                                             \
    X(USBKey_ReadRovaInData, (USBKEY_HANDLE hKey, uint32_t dwFileOffLength, uint8_t* lpContent,              \
        uint32_t* dwFileLength),                                                                             \
        (hKey, dwFileOffLength, lpContent, dwFileLength))                                                    \
    X(USBKey_WriteRovaInData, (USBKEY_HANDLE hKey, uint32_t dwFileOffLength, const uint8_t* lpContent,       \
        uint32_t dwFileLength),                                                                              \
        (hKey, dwFileOffLength, lpContent, dwFileLength))                                                    \
    X(USBKey_CreateRovaInData, (USBKEY_HANDLE hKey), (hKey))                                                 \
    X(USBKey_InitIfCaData, (USBKEY_HANDLE hKey, const uint8_t* lpUKIfCa), (hKey, lpUKIfCa))                  \
    /* Invoice issuers */                                                                                    \
    X(USBKey_InitGLY, (USBKEY_HANDLE hKey, const char* lpKPRDM, const char* name, const char* password,      \
        const char* loginPin),                                                                               \
        (hKey, lpKPRDM, name, password, loginPin))                                                           \
    X(USBKey_ResetGLYMM, (USBKEY_HANDLE hKey, const char* newPassword, uint32_t newLength,                   \
        const char* loginPin, uint32_t pinLength),                                                           \
        (hKey, newPassword, newLength, loginPin, pinLength))                                                 \
    X(USBKey_AddKPR, (USBKEY_HANDLE hKey, const char* code, const char* name, const char* password,          \
        uint32_t passwordLength, uint32_t validity),                                                         \
        (hKey, code, name, password, passwordLength, validity))                                              \
    X(USBKey_DeleteKPR, (USBKEY_HANDLE hKey, const char* code), (hKey, code))                                \
    X(USBKey_ChangeKPRXX, (USBKEY_HANDLE hKey, const char* code, const char* newCode, const char* validity,  \
        const char* newName),                                                                                \
        (hKey, code, newCode, validity, newName))                                                            \
    X(USBKey_ChangeKPRMM, (USBKEY_HANDLE hKey, const char* code, const char* oldPassword, uint8_t oldLength, \
        const char* newPassword, uint8_t newLength),                                                         \
        (hKey, code, oldPassword, oldLength, newPassword, newLength))                                        \
    X(USBKey_ResetKPRMM, (USBKEY_HANDLE hKey, const char* code, const char* newPassword,                     \
        uint32_t newLength),                                                                                 \
        (hKey, code, newPassword, newLength))                                                                \
    X(USBKey_LoginKPR, (USBKEY_HANDLE hKey, const char* code, const char* password, uint32_t length),        \
        (hKey, code, password, length))                                                                      \
    X(USBKey_ExitKPR, (USBKEY_HANDLE hKey), (hKey))                                                          \
    X(USBKey_GetKPRXX, (USBKEY_HANDLE hKey, char* list), (hKey, list))                                       \
    /* Invoice numbers and details in the hidden area */                                                     \
    X(USBKey_WriteFPHM, (USBKEY_HANDLE hKey, const uint8_t* lpHMXX, uint32_t dwLength),                      \
        (hKey, lpHMXX, dwLength))                                                                            \
    X(USBKey_ReadFPHM, (USBKEY_HANDLE hKey, uint8_t* lpHMXX, uint32_t* dwLength), (hKey, lpHMXX, dwLength))  \
    X(USBKey_ClearFPHM, (USBKEY_HANDLE hKey), (hKey))                                                        \
    X(USBKey_WriteFPMX, (USBKEY_HANDLE hKey, const char* lpMXXX, uint32_t dwLength),                         \
        (hKey, lpMXXX, dwLength))                                                                            \
    X(USBKey_ReadFPMX, (USBKEY_HANDLE hKey, uint32_t dwIndex, char* lpFPMX, uint32_t* dwLength),             \
        (hKey, dwIndex, lpFPMX, dwLength))                                                                   \
    X(USBKey_ReadFPMXALL, (USBKEY_HANDLE hKey, char* lpFPMX, uint32_t* dwLength), (hKey, lpFPMX, dwLength))  \
    X(USBKey_GetFPMXCount, (USBKEY_HANDLE hKey, uint32_t* count), (hKey, count))                             \
    X(USBKey_ClearMXXX, (USBKEY_HANDLE hKey), (hKey))                                                        \
    /* Security chip, random numbers, clock and certificate lock */                                          \
    X(USBKey_WriteAKz, (USBKEY_HANDLE hKey, const char* lpAKZ, uint32_t dwAKzLen), (hKey, lpAKZ, dwAKzLen))  \
    X(USBKey_WriteDKz, (USBKEY_HANDLE hKey, const char* lpDKZ, uint32_t dwDKzLen), (hKey, lpDKZ, dwDKzLen))  \
    X(USBKey_GetIDVK, (USBKEY_HANDLE hKey, const uint8_t* input16, char* identifier, char* key),             \
        (hKey, input16, identifier, key))                                                                    \
    X(USBKey_GetTestCode, (USBKEY_HANDLE hKey, const uint8_t* input48, char* code), (hKey, input48, code))   \
    X(USBKey_Get_SecurityCode, (USBKEY_HANDLE hKey, const uint8_t* input48, uint32_t ignored, char* code),   \
        (hKey, input48, ignored, code))                                                                      \
    X(USBKey_GetChipID, (USBKEY_HANDLE hKey, char* identifier), (hKey, identifier))                          \
    X(USBKey_GetRandom, (USBKEY_HANDLE hKey, uint32_t count, char* text), (hKey, count, text))               \
    X(USBKey_SelfTest, (USBKEY_HANDLE hKey), (hKey))                                                         \
    X(USBKey_WriteTimer, (USBKEY_HANDLE hKey, const char* clockText, uint32_t ignored),                      \
        (hKey, clockText, ignored))                                                                          \
    X(USBKey_ReadTimer, (USBKEY_HANDLE hKey, char* clockText), (hKey, clockText))                            \
    X(USBKey_LockCert, (USBKEY_HANDLE hKey, uint32_t ignored), (hKey, ignored))                              \
    X(USBKey_UnlockCert, (USBKEY_HANDLE hKey, uint32_t ignored), (hKey, ignored))
/* clang-format on */

#define TESKER_DECLARE(name, parameters, arguments) TESKER_API int32_t name parameters;
/* Each X line becomes one prototype: for example, X(USBKey_Monitor, (USBKEY_HANDLE hKey), (hKey))
   becomes "TESKER_API int32_t USBKey_Monitor (USBKEY_HANDLE hKey);". The third argument is not
   used here; it lets other tables expand the same list into calls. Adding an export means adding
   one X line and raising the count checked below. */
TESKER_EXPORTS(TESKER_DECLARE)
#undef TESKER_DECLARE

/* The length of the list, checked when the header is compiled. */
#define TESKER_COUNT(name, parameters, arguments) +1
enum { TESKER_EXPORT_COUNT = 0 TESKER_EXPORTS(TESKER_COUNT) };
#undef TESKER_COUNT
#ifdef __cplusplus
/* The enum above expands to 0 followed by one "+1" per export, so adding or dropping a line
   without changing 72 here stops the build. */
static_assert(TESKER_EXPORT_COUNT == 72, "Tesker has 72 exports");
#else
/* The same check for C, which has _Static_assert from C11 in place of static_assert. */
_Static_assert(TESKER_EXPORT_COUNT == 72, "Tesker has 72 exports");
#endif

#ifdef __cplusplus
}
#endif

#endif
