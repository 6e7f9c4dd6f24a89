// CloudPieces: the two costly codings of the file endpoints, an upload body opened and a download reply
// built.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace caservice {

// One upload piece as the request body carries it.
struct UploadedPiece {
    std::string mobile;
    std::string name;
    std::int64_t begin = 0;
    bool last = false; // fileStatus 1
    std::string cipher; // the enciphered piece, whole DES blocks of pageLength bytes
};

// Opens an upload body (the Y-form of the URL-encoded JSON text); none when it does not open, names no user
// or file, or its piece is empty, not whole blocks or not pageLength bytes long.
std::optional<UploadedPiece> OpenUploadPiece(std::string_view body);
// The download reply for the enciphered bytes `slice` said to begin at `begin`: URL-encoded compact JSON.
std::string DownloadReplyText(std::int64_t begin, std::string_view slice);

} // namespace caservice
