// Binding the token API by name.
#include "TokenApi.h"

#include "platform/DynamicLibrary.h"

#include <utility>

namespace tesker {
namespace {

template <typename Function>
std::pair<const char*, void*> Slot(const char* name, Function& slot)
{
    return { name, static_cast<void*>(&slot) };
}

} // namespace

bool BindTokenApi(const platform::DynamicLibrary& library, TokenApi& api, std::string& missing)
{
    const std::pair<const char*, void*> slots[] = {
        Slot("Usb_Connect", api.Usb_Connect),
        Slot("Usb_Disconnect", api.Usb_Disconnect),
        Slot("Usb_IsExist", api.Usb_IsExist),
        Slot("Usb_GetCOSStatusValue", api.Usb_GetCOSStatusValue),
        Slot("Usb_UserLogin", api.Usb_UserLogin),
        Slot("Usb_SO_UserLogin", api.Usb_SO_UserLogin),
        Slot("Usb_UserExit", api.Usb_UserExit),
        Slot("Usb_ChangePin", api.Usb_ChangePin),
        Slot("Usb_ReLoadPin", api.Usb_ReLoadPin),
        Slot("Usb_VerifyPinByID", api.Usb_VerifyPinByID),
        Slot("Usb_ChangePinByID", api.Usb_ChangePinByID),
        Slot("Usb_ReadFile", api.Usb_ReadFile),
        Slot("Usb_WriteFile", api.Usb_WriteFile),
        Slot("Usb_ReadFile_With_OffSet", api.Usb_ReadFile_With_OffSet),
        Slot("Usb_WriteFile_With_OffSet", api.Usb_WriteFile_With_OffSet),
        Slot("Usb_CreatFile_ex", api.Usb_CreatFile_ex),
        Slot("Usb_ReturnMFDirectoryFile", api.Usb_ReturnMFDirectoryFile),
        Slot("Usb_ZfKey_Command_Api", api.Usb_ZfKey_Command_Api),
        Slot("Usb_GenRandom", api.Usb_GenRandom),
        Slot("Usb_disk_zfUSB_Password_Verify", api.Usb_disk_zfUSB_Password_Verify),
        Slot("Usb_disk_zfUSB_WriteHideDisk", api.Usb_disk_zfUSB_WriteHideDisk),
        Slot("Usb_disk_zfUSB_ReadHideDisk", api.Usb_disk_zfUSB_ReadHideDisk),
        Slot("Usb_disk_zfUSB_SetClockTime", api.Usb_disk_zfUSB_SetClockTime),
        Slot("Usb_disk_zfUSB_GetClockTimeEx", api.Usb_disk_zfUSB_GetClockTimeEx),
        Slot("Usb_SSX12_GET_CHIP_ID", api.Usb_SSX12_GET_CHIP_ID),
        Slot("Usb_SSX12_WRITE_AK", api.Usb_SSX12_WRITE_AK),
        Slot("Usb_SSX12_WRITE_DK", api.Usb_SSX12_WRITE_DK),
        Slot("Usb_SSX12_GET_ID_VK", api.Usb_SSX12_GET_ID_VK),
        Slot("Usb_SSX12_GET_TEST_CODE", api.Usb_SSX12_GET_TEST_CODE),
        Slot("Usb_SSX12_GET_SEC_CODE", api.Usb_SSX12_GET_SEC_CODE),
        Slot("Usb_SSX12_SELF_CHK", api.Usb_SSX12_SELF_CHK),
    };
    for (const auto& [name, slot] : slots) {
        void* symbol = library.Symbol(name);
        if (symbol == nullptr) {
            missing = name;
            return false;
        }
        *static_cast<void**>(slot) = symbol;
    }
    return true;
}

const TokenApi& Token()
{
    return MutableToken();
}

TokenApi& MutableToken()
{
    static TokenApi api;
    return api;
}

} // namespace tesker
