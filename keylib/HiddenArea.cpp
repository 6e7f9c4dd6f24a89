// Hidden-area block access through the token API.
#include "HiddenArea.h"

#include "Settings.h"
#include "TokenApi.h"

#include <cstring>
#include <vector>

namespace tesker {

std::uint32_t VerifyHiddenArea(void* hKey)
{
    // Sends the configured hidden-area password. Callers treat any nonzero result as failure and
    // stop before touching blocks.
    return Token().Usb_disk_zfUSB_Password_Verify(hKey, TheSettings().hiddenAreaPassword.c_str(), 1, 0);
}

std::uint32_t WriteBlocks(void* hKey, std::uint32_t firstBlock, std::string_view data)
{
    // Example: 5000 bytes give whole 1 and remainder 904. The first block is written directly, and
    // the next one holds 904 bytes followed by 3192 zeros.
    const auto whole = static_cast<std::uint32_t>(data.size() / kBlockSize);
    const auto remainder = static_cast<std::uint32_t>(data.size() % kBlockSize);
    if (whole > 0) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
        if (const std::uint32_t rv = Token().Usb_disk_zfUSB_WriteHideDisk(hKey, firstBlock, whole, bytes);
            rv != 0)
            return rv;
    }
    // Empty data skips this return, so it still writes one zero-filled block at `firstBlock`.
    // Exactly 4096 bytes write one block and nothing more.
    if (remainder == 0 && whole > 0)
        return 0;
    std::vector<unsigned char> block(kBlockSize, 0);
    std::memcpy(block.data(), data.data() + std::size_t { whole } * kBlockSize, remainder);
    return Token().Usb_disk_zfUSB_WriteHideDisk(hKey, firstBlock + whole, 1, block.data());
}

std::uint32_t ReadBlocks(void* hKey, std::uint32_t firstBlock, std::uint32_t length, std::uint8_t* data)
{
    const std::uint32_t whole = length / kBlockSize;
    const std::uint32_t remainder = length % kBlockSize;
    if (whole > 0)
        if (const std::uint32_t rv = Token().Usb_disk_zfUSB_ReadHideDisk(hKey, firstBlock, whole, data);
            rv != 0)
            return rv;
    if (remainder == 0 && whole > 0)
        return 0;
    // The tail goes through a full scratch block, so `data` needs room for only `length` bytes.
    // Length 0 still reads one block but copies nothing.
    std::vector<unsigned char> block(kBlockSize, 0);
    if (const std::uint32_t rv
        = Token().Usb_disk_zfUSB_ReadHideDisk(hKey, firstBlock + whole, 1, block.data());
        rv != 0)
        return rv;
    std::memcpy(data + std::size_t { whole } * kBlockSize, block.data(), remainder);
    return 0;
}

std::uint32_t WriteLengthBlock(void* hKey, std::uint32_t block, std::uint32_t length)
{
    // Little-endian: 300 becomes 2C 01 00 00. WriteBlocks pads these four bytes into a zero-filled
    // block.
    const unsigned char bytes[4]
        = { static_cast<unsigned char>(length), static_cast<unsigned char>(length >> 8),
              static_cast<unsigned char>(length >> 16), static_cast<unsigned char>(length >> 24) };
    return WriteBlocks(hKey, block, std::string_view(reinterpret_cast<const char*>(bytes), 4));
}

std::uint32_t ReadLengthBlock(void* hKey, std::uint32_t block, std::uint32_t& length)
{
    std::uint8_t bytes[4] = {};
    const std::uint32_t rv = ReadBlocks(hKey, block, 4, bytes);
    // `length` keeps its previous value when the read fails.
    if (rv == 0)
        length = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (std::uint32_t { bytes[3] } << 24);
    return rv;
}

std::uint32_t ZeroBlocks(void* hKey, std::uint32_t firstBlock, std::uint32_t count)
{
    // One buffer of count × 4096 zero bytes, written in a single call: 16 blocks take 65536 bytes.
    const std::vector<unsigned char> zeros(std::size_t { count } * kBlockSize, 0);
    return Token().Usb_disk_zfUSB_WriteHideDisk(hKey, firstBlock, count, zeros.data());
}

} // namespace tesker
