// CloudService: the eleven requests of the cloud disk service.
#pragma once

#include "CloudKeys.h"
#include "LoginService.h"
#include "TransferService.h"

#include <string>
#include <string_view>

struct ParamConfig;

namespace clouddisk {

class CloudFileList;
class CloudPoster;

// The output block of the file list request.
struct FileListBlock {
    int count = 0;
    std::string canUse;
    std::string alreUse;
};

// Holds no mutable state: any thread may call it. -1 = refused input (nothing sent), no reply, or an
// unreadable reply; otherwise the service's "result" number.
class CloudService : public TransferService, public LoginService {
public:
    // `config` gives the paths, `poster` sends, `files` receives the file list; all must outlive the service.
    CloudService(const ParamConfig& config, CloudPoster& poster, CloudFileList& files);

    int TariffCheck(std::string_view taxNumbers) override;
    int LoginWithKey(std::string_view mobile) override;
    int SignUp(std::string_view mobile, std::string_view email, std::string_view tariff) override;
    int LoginWithPassword(std::string_view mobile, std::string_view password) override;
    int PasswordBySms(std::string_view mobile) override;
    int PasswordByEmail(std::string_view email) override;
    // Replaces the file list; 0 once a reply came, -1 refused or no reply.
    int FileList(std::string_view mobile, int page, int pageSize, FileListBlock& block);
    // The whole disk in one page (page 1 of 1024 entries), as the file area loads and reloads it.
    int RequestWholeList(std::string_view mobile, FileListBlock& block);
    int DeleteFile(std::string_view mobile, std::string_view fileId);

    int CheckFileName(std::string_view mobile, std::string_view name) override;
    UploadRequest PrepareUploadPiece(std::string_view mobile, std::string_view fileName,
        std::int64_t fileSize, std::int64_t beginOffset, std::string_view piece, int status) override;
    int SendUploadPiece(const UploadRequest& request, std::int64_t& serviceLength) override;
    // Prepares and sends; `cipherLength` receives the enciphered piece length once the piece is enciphered.
    int UploadPiece(std::string_view mobile, std::string_view fileName, std::int64_t fileSize,
        std::int64_t beginOffset, std::string_view piece, int status, std::int64_t& serviceLength,
        std::int64_t& cipherLength);
    int DownloadPiece(std::string_view mobile, std::string_view fileId, std::int64_t begin, std::int64_t end,
        std::string& plain) override;

private:
    // Sends a form body and reads "result"; -1 for no reply or an unreadable one.
    int PostForResult(const std::string& path, const std::string& body);

    const ParamConfig& m_config;
    CloudPoster& m_poster;
    CloudFileList& m_files;
    CloudKeys m_keys;
};

} // namespace clouddisk
