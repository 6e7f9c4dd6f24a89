// Raw key commands (APDUs) and their status words.
//
//   00 C0 00 00 00                      presence probe, no data, 9000
//   12 08 00 00 08                      read the 8-byte login counter
//   12 08 01 00 08 + 8 bytes            write the login counter
//   00 D7 00 f FF + off(4) + len(4) + data   write command file f (1 or 2) at off, big-endian fields
//   00 B1 00 f FF + off(4) + len(4)     read len bytes of command file f from off (never-written bytes are 0)
//   80 FC A1 00 00 / 80 FC A1 01 00     unlock / lock the certificate
//
// Errors: 6700 wrong length, 6C00 response capacity too small, 6A82 no such command file,
// 6A84 past the 6 MiB of a command file (write), 6B00 past it (read), 6A86 wrong P1/P2,
// 6D00 unknown instruction, 6E00 unknown class. A chunk is 1..65535 bytes.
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
