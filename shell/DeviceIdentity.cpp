// Device identity through OpenSSL's EVP digest.
#include "shell/DeviceIdentity.h"

#include "envcheck/SysInfo.h"

#include <openssl/evp.h>

#include <cstdio>

std::string MakeDeviceId(std::uint32_t volumeSerial, std::string_view macAddress)
{
    char serial[16];
    std::snprintf(serial, sizeof serial, "%x", volumeSerial);
    const std::string text = std::string(serial) + "-" + std::string(macAddress);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr) != 1)
        return {};
    return CSysInfo::HexEncode(digest, length);
}

std::string DeviceId(const CSysInfo& sysInfo)
{
    std::string mac;
    if (sysInfo.GetMacAddress(mac) != 0)
        mac.clear();
    return MakeDeviceId(sysInfo.GetVolumeSerial(), mac);
}
