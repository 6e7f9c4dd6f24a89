// The token vendor API entry points Tesker calls, bound by name from the loaded library.
#pragma once

#include "sim/usbkey/ZfPrvApi.h"

#include <string>

namespace platform {
class DynamicLibrary;
}

namespace tesker {

struct TokenApi {
    decltype(&::Usb_Connect) Usb_Connect = nullptr;
    decltype(&::Usb_Disconnect) Usb_Disconnect = nullptr;
    decltype(&::Usb_IsExist) Usb_IsExist = nullptr;
    decltype(&::Usb_GetCOSStatusValue) Usb_GetCOSStatusValue = nullptr;
    decltype(&::Usb_UserLogin) Usb_UserLogin = nullptr;
    decltype(&::Usb_SO_UserLogin) Usb_SO_UserLogin = nullptr;
    decltype(&::Usb_UserExit) Usb_UserExit = nullptr;
    decltype(&::Usb_ChangePin) Usb_ChangePin = nullptr;
    decltype(&::Usb_ReLoadPin) Usb_ReLoadPin = nullptr;
    decltype(&::Usb_VerifyPinByID) Usb_VerifyPinByID = nullptr;
    decltype(&::Usb_ChangePinByID) Usb_ChangePinByID = nullptr;
    decltype(&::Usb_ReadFile) Usb_ReadFile = nullptr;
    decltype(&::Usb_WriteFile) Usb_WriteFile = nullptr;
    decltype(&::Usb_ReadFile_With_OffSet) Usb_ReadFile_With_OffSet = nullptr;
    decltype(&::Usb_WriteFile_With_OffSet) Usb_WriteFile_With_OffSet = nullptr;
    decltype(&::Usb_CreatFile_ex) Usb_CreatFile_ex = nullptr;
    decltype(&::Usb_ReturnMFDirectoryFile) Usb_ReturnMFDirectoryFile = nullptr;
    decltype(&::Usb_ZfKey_Command_Api) Usb_ZfKey_Command_Api = nullptr;
    decltype(&::Usb_GenRandom) Usb_GenRandom = nullptr;
    decltype(&::Usb_disk_zfUSB_Password_Verify) Usb_disk_zfUSB_Password_Verify = nullptr;
    decltype(&::Usb_disk_zfUSB_WriteHideDisk) Usb_disk_zfUSB_WriteHideDisk = nullptr;
    decltype(&::Usb_disk_zfUSB_ReadHideDisk) Usb_disk_zfUSB_ReadHideDisk = nullptr;
    decltype(&::Usb_disk_zfUSB_SetClockTime) Usb_disk_zfUSB_SetClockTime = nullptr;
    decltype(&::Usb_disk_zfUSB_GetClockTimeEx) Usb_disk_zfUSB_GetClockTimeEx = nullptr;
    decltype(&::Usb_SSX12_GET_CHIP_ID) Usb_SSX12_GET_CHIP_ID = nullptr;
    decltype(&::Usb_SSX12_WRITE_AK) Usb_SSX12_WRITE_AK = nullptr;
    decltype(&::Usb_SSX12_WRITE_DK) Usb_SSX12_WRITE_DK = nullptr;
    decltype(&::Usb_SSX12_GET_ID_VK) Usb_SSX12_GET_ID_VK = nullptr;
    decltype(&::Usb_SSX12_GET_TEST_CODE) Usb_SSX12_GET_TEST_CODE = nullptr;
    decltype(&::Usb_SSX12_GET_SEC_CODE) Usb_SSX12_GET_SEC_CODE = nullptr;
    decltype(&::Usb_SSX12_SELF_CHK) Usb_SSX12_SELF_CHK = nullptr;
};

// Resolves every entry point; on the first missing name, returns false with that name.
bool BindTokenApi(const platform::DynamicLibrary& library, TokenApi& api, std::string& missing);

// The binding made when the library was loaded.
const TokenApi& Token();
TokenApi& MutableToken();

} // namespace tesker
