// Connect, disconnect, presence and the monitor command.
#include "Exports.h"

#include "ExportCall.h"
#include "KeyAccess.h"
#include "KeyLog.h"
#include "TokenApi.h"

#include <cstdio>

namespace tesker {

// The two values and phKey go straight to Usb_Connect; any nonzero code is returned unchanged as
// the result.
std::int32_t Connect(std::uint32_t value1, std::uint32_t value2, void** phKey)
{
    ExportCall call("USBKey_Connect");
    const std::uint32_t rv = Token().Usb_Connect(value1, value2, phKey);
    return rv != 0 ? call.Fail(" Usb_Connect", static_cast<std::int32_t>(rv)) : call.End();
}

std::int32_t Disconnect(void** phKey)
{
    ExportCall call("USBKey_Disconnect");
    const std::uint32_t rv = Token().Usb_Disconnect(phKey);
    return rv != 0 ? call.Fail(" Usb_Disconnect", static_cast<std::int32_t>(rv)) : call.End();
}

std::int32_t IsConnected(void* hKey, std::uint32_t* connected)
{
    // A status of 1002 from Usb_IsExist is answered as success with *connected set to 0. Any other
    // nonzero status is a failure that leaves *connected untouched.
    constexpr std::uint32_t kAbsent = 1002;
    ExportCall call("USBKey_IsConnected");
    if (hKey == nullptr)
        return call.NullHandle();
    if (connected == nullptr)
        return call.Refuse(" error connected == NULL ......", kArgumentError);
    const std::uint32_t rv = Token().Usb_IsExist(hKey);
    if (rv == kAbsent)
        *connected = 0;
    else if (rv == 0)
        *connected = 1;
    else
        return call.Fail(" Usb_IsExist", static_cast<std::int32_t>(rv));
    return call.End();
}

std::int32_t Monitor(void* hKey)
{
    ExportCall call("USBKey_Monitor");
    if (hKey == nullptr)
        return call.NullHandle();
    // A five-byte command; besides 0x9000, the statuses 0x6A83 and 0x9C01 also count as a live
    // key.
    const std::uint32_t status = RawCommand(hKey, { 0x00, 0xC0, 0x00, 0x00, 0x00 });
    if (status == kStatusOk || status == 0x6A83 || status == 0x9C01)
        return call.End();
    char text[32];
    std::snprintf(text, sizeof text, "rv = 0x%X", status);
    KeyLog::Line(text);
    // The lock is counted, not owned: let the disconnect take it itself.
    call.Release();
    // Disconnect gets a pointer to a local copy of the handle. Its own result is ignored, and
    // Monitor answers the failing monitor status.
    void* copy = hKey;
    Disconnect(&copy);
    return static_cast<std::int32_t>(status);
}

} // namespace tesker
