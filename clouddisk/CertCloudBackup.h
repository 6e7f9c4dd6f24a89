// CertCloudBackup: after a first password login, each certificate not yet on the disk is packed into
// "<tax number>.zip" and queued for upload.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace clouddisk {

class CloudFileList;

class CertCloudBackup {
public:
    // Shows the notice; its answer changes nothing.
    using Notice = std::function<void()>;
    // Adds an upload task for (archive path, disk name); a row id, or a value below 1 on failure.
    using AddUpload = std::function<std::int64_t(const std::string&, const std::string&)>;

    // `certRoot` holds a folder per tax number; archives are made in a private folder of `tempDir`.
    CertCloudBackup(std::string certRoot, std::string tempDir, Notice notice, AddUpload addUpload);

    // Goes through the tax numbers in order and returns the disk names queued. A tax number whose archive
    // `files` already lists, or that has no folder under the root (a key certificate), is passed over.
    std::vector<std::string> Run(const std::vector<std::string>& taxIds, const CloudFileList& files) const;

    // Where the archives go: "velmora-certbackup" in the temporary folder, entered only by this user; the
    // certificate root when that folder cannot be made so.
    std::string ArchiveFolder() const;

private:
    std::string m_certRoot;
    std::string m_tempDir;
    Notice m_notice;
    AddUpload m_addUpload;
};

} // namespace clouddisk
