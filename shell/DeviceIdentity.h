// The device identity reported to the service: MD5 of the volume serial and the adapter address.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class CSysInfo;

// Upper-case hexadecimal MD5 (32 characters) of "%x-%s" made of `volumeSerial` and `macAddress`.
std::string MakeDeviceId(std::uint32_t volumeSerial, std::string_view macAddress);
// The identity of this machine (volume of "/" and the first adapter; an empty address without one).
std::string DeviceId(const CSysInfo& sysInfo);
