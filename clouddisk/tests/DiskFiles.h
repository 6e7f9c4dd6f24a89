// Files put on the cloud disk as the client sends them, piece by piece: for tests, screens and benchmarks.
#pragma once

#include "clouddisk/CipherSize.h"
#include "clouddisk/CloudService.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

namespace clouddisk::testfiles {

// Stores `content` under `name` with the upload request; false when the service refused a piece.
inline bool PutOnDisk(
    CloudService& cloud, std::string_view mobile, const std::string& name, const std::string& content)
{
    const auto size = static_cast<std::int64_t>(content.size());
    std::int64_t offset = 0;
    for (std::size_t at = 0; at < content.size(); at += kPlainPiece) {
        const std::string piece = content.substr(at, kPlainPiece);
        std::int64_t length = 0;
        std::int64_t cipher = 0;
        const int last = at + piece.size() == content.size() ? 1 : 0;
        if (cloud.UploadPiece(mobile, name, size, offset, piece, last, length, cipher) != 1)
            return false;
        offset += cipher;
    }
    return true;
}

// The plain content of the listed file `fileId` of `size` enciphered bytes, fetched slice by slice; nullopt
// when the service refused a slice.
inline std::optional<std::string> GetFromDisk(
    CloudService& cloud, std::string_view mobile, const std::string& fileId, std::int64_t size)
{
    std::string content;
    for (std::int64_t at = 0; at < size; at += kCipherPiece) {
        std::string plain;
        if (cloud.DownloadPiece(mobile, fileId, at, std::min(size, at + kCipherPiece) - 1, plain) != 1)
            return std::nullopt;
        content += plain;
    }
    return content;
}

} // namespace clouddisk::testfiles
