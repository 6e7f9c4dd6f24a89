// Raw key commands (APDUs) and their status words; the command set is listed in contracts/ZfPrvApi.h.
#pragma once

#include "sim/usbkey/KeyImage.h"

#include <cstdint>
#include <string_view>

namespace usbkey {

inline constexpr std::string_view kDefaultLoginCounter { "\x06\x01\x06\x06\x00\x00\x00\x00", 8 };

class CommandInterpreter {
public:
    explicit CommandInterpreter(KeyImage& image)
        : m_image(image)
    {
    }

    // `responseLength`: capacity on entry, bytes written on return.
    std::uint32_t Run(const unsigned char* command, std::uint32_t length, unsigned char* response,
        std::uint32_t* responseLength);

private:
    std::uint32_t LoginCounter(const unsigned char* command, std::uint32_t length, unsigned char* response,
        std::uint32_t* responseLength);
    std::uint32_t CommandFile(const unsigned char* command, std::uint32_t length, unsigned char* response,
        std::uint32_t* responseLength);
    std::uint32_t CertificateLock(const unsigned char* command, std::uint32_t length);
    void WriteCommandFile(std::uint32_t file, std::uint32_t offset, std::string_view data);
    void ReadCommandFile(std::uint32_t file, std::uint32_t offset, std::uint32_t length, unsigned char* out);

    KeyImage& m_image;
};

} // namespace usbkey
