// TransferService: the three cloud requests the transfer engine makes, so that tests can stand in for them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace clouddisk {

// One upload piece made ready to send: encoding it is the costly half, done while an earlier piece travels.
struct UploadRequest {
    std::string fileName;
    std::int64_t beginOffset = 0;
    int status = 0; // 1 for the last piece
    std::int64_t cipherLength = 0; // the enciphered piece length
    std::string body; // what is sent
    bool refused = false; // the input was refused: sending it fails without a request
};

class TransferService {
public:
    virtual ~TransferService() = default;

    // 1 when a file of that name is already on the disk.
    virtual int CheckFileName(std::string_view mobile, std::string_view name) = 0;
    // Enciphers one piece into its request; any thread may prepare while another sends.
    virtual UploadRequest PrepareUploadPiece(std::string_view mobile, std::string_view fileName,
        std::int64_t fileSize, std::int64_t beginOffset, std::string_view piece, int status)
        = 0;
    // 1 stored; 3 offset mismatch with the service's length in `serviceLength`; other values failure. A
    // request may be sent again.
    virtual int SendUploadPiece(const UploadRequest& request, std::int64_t& serviceLength) = 0;
    // 1 with the decrypted piece in `plain`; -1 anything else.
    virtual int DownloadPiece(std::string_view mobile, std::string_view fileId, std::int64_t begin,
        std::int64_t end, std::string& plain)
        = 0;
};

} // namespace clouddisk
