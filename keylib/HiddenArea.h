// The key's hidden area: the password check, length blocks and runs of 4096-byte data blocks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tesker {

inline constexpr std::uint32_t kBlockSize = 4096;

std::uint32_t VerifyHiddenArea(void* hKey);
// Writes `data` from `firstBlock`: whole blocks in one call, then the remainder in a zero-filled block.
std::uint32_t WriteBlocks(void* hKey, std::uint32_t firstBlock, std::string_view data);
// Reads `length` bytes from `firstBlock` into `data` (which must hold `length` bytes).
std::uint32_t ReadBlocks(void* hKey, std::uint32_t firstBlock, std::uint32_t length, std::uint8_t* data);
std::uint32_t WriteLengthBlock(void* hKey, std::uint32_t block, std::uint32_t length);
std::uint32_t ReadLengthBlock(void* hKey, std::uint32_t block, std::uint32_t& length);
std::uint32_t ZeroBlocks(void* hKey, std::uint32_t firstBlock, std::uint32_t count);

} // namespace tesker
