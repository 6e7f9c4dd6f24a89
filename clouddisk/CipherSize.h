// Plain and enciphered sizes of files stored in pieces: the service counts enciphered bytes.
#pragma once

#include <cstdint>

namespace clouddisk {

// A full plain piece of 10239 bytes enciphers to exactly 10240 bytes.
inline constexpr std::int64_t kPlainPiece = 10239;
inline constexpr std::int64_t kCipherPiece = 10240;

// The enciphered size of a file of `plainSize` bytes sent in full pieces and one shorter last piece of r
// bytes, which grows to r rounded up to the next multiple of 8 (a multiple of 8 grows by 8).
constexpr std::int64_t CipherSize(std::int64_t plainSize)
{
    if (plainSize <= 0)
        return 0;
    const std::int64_t rest = plainSize % kPlainPiece;
    return plainSize / kPlainPiece * kCipherPiece + (rest > 0 ? rest / 8 * 8 + 8 : 0);
}

// The local offset of a service offset that is a whole number of pieces.
constexpr std::int64_t LocalOffset(std::int64_t serviceOffset)
{
    return serviceOffset - serviceOffset / kCipherPiece;
}

} // namespace clouddisk
