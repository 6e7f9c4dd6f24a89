// TransferService: the three cloud requests the transfer engine makes, so that tests can stand in for them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace clouddisk {

class TransferService {
public:
    virtual ~TransferService() = default;

    // 1 when a file of that name is already on the disk.
    virtual int CheckFileName(std::string_view mobile, std::string_view name) = 0;
    // 1 stored; 3 offset mismatch with the service's length in `serviceLength`; other values failure.
    // `cipherLength` receives the enciphered piece length once the piece is enciphered.
    virtual int UploadPiece(std::string_view mobile, std::string_view fileName, std::int64_t fileSize,
        std::int64_t beginOffset, std::string_view piece, int status, std::int64_t& serviceLength,
        std::int64_t& cipherLength)
        = 0;
    // 1 with the decrypted piece in `plain`; -1 anything else.
    virtual int DownloadPiece(std::string_view mobile, std::string_view fileId, std::int64_t begin,
        std::int64_t end, std::string& plain)
        = 0;
};

} // namespace clouddisk
