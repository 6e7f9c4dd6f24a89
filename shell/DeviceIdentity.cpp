// Device identity through crypto's MD5 and hex.
#include "shell/DeviceIdentity.h"

#include "crypto/Hex.h"
#include "crypto/Md5.h"
#include "envcheck/SysInfo.h"

#include <cstdio>
#include <optional>

// The serial is printed as lower-case hex without leading zeros, so 0x00001A2B becomes "1a2b"; 16
// bytes hold any 32-bit value's eight digits and the terminator.
std::string MakeDeviceId(std::uint32_t volumeSerial, std::string_view macAddress)
{
    char serial[16];
    std::snprintf(serial, sizeof serial, "%x", volumeSerial);
    const std::optional<std::string> digest
        = crypto::Md5Of(std::string(serial) + "-" + std::string(macAddress));
    // When no digest is produced, the identity is an empty string.
    return digest ? crypto::HexEncode(*digest) : std::string();
}

std::string DeviceId(const CSysInfo& sysInfo)
{
    std::string mac;
    // A failed address lookup counts as no adapter, so the input is then the serial alone plus
    // "-", e.g. "1a2b-".
    if (sysInfo.GetMacAddress(mac) != 0)
        mac.clear();
    return MakeDeviceId(sysInfo.GetVolumeSerial(), mac);
}
