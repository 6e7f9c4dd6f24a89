// The token API loaded from libZfPrvApi.so beside the program, as its callers load it.
#pragma once

#include "sim/usbkey/ZfPrvApi.h"

#include <string>

#define ZF_API_ENTRIES(X)                                                                                    \
    X(Usb_Connect)                                                                                           \
    X(Usb_Disconnect) X(Usb_IsExist) X(Usb_GetCOSStatusValue) X(Usb_UserLogin) X(Usb_SO_UserLogin)           \
        X(Usb_UserExit) X(Usb_ChangePin) X(Usb_ReLoadPin) X(Usb_VerifyPinByID) X(Usb_ChangePinByID)          \
            X(Usb_ReadFile) X(Usb_WriteFile) X(Usb_ReadFile_With_OffSet) X(Usb_WriteFile_With_OffSet)        \
                X(Usb_CreatFile_ex) X(Usb_ReturnMFDirectoryFile) X(Usb_ZfKey_Command_Api) X(Usb_GenRandom)   \
                    X(Usb_disk_zfUSB_Password_Verify) X(Usb_disk_zfUSB_WriteHideDisk)                        \
                        X(Usb_disk_zfUSB_ReadHideDisk) X(Usb_disk_zfUSB_SetClockTime)                        \
                            X(Usb_disk_zfUSB_GetClockTimeEx) X(Usb_SSX12_GET_CHIP_ID) X(Usb_SSX12_WRITE_AK)  \
                                X(Usb_SSX12_WRITE_DK) X(Usb_SSX12_GET_ID_VK) X(Usb_SSX12_GET_TEST_CODE)      \
                                    X(Usb_SSX12_GET_SEC_CODE) X(Usb_SSX12_SELF_CHK)

struct ZfPrvApiTable {
#define ZF_API_MEMBER(name) decltype(&::name) name = nullptr;
    ZF_API_ENTRIES(ZF_API_MEMBER)
#undef ZF_API_MEMBER
};

// Loads the library once per process; answers null with `error` set when it or an entry is missing.
const ZfPrvApiTable* LoadZfPrvApi(std::string& error);
