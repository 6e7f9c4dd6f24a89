// The backup sequence: notice once, one archive per certificate folder, each added as an upload task.
#include "CertCloudBackup.h"

#include "CloudFileList.h"
#include "certs/CertBackup.h"
#include "certs/CertFolders.h"
#include "platform/Paths.h"

#include <filesystem>

namespace clouddisk {

CertCloudBackup::CertCloudBackup(
    std::string certRoot, std::string tempDir, Notice notice, AddUpload addUpload)
    : m_certRoot(std::move(certRoot))
    , m_tempDir(std::move(tempDir))
    , m_notice(std::move(notice))
    , m_addUpload(std::move(addUpload))
{
}

std::vector<std::string> CertCloudBackup::Run(
    const std::vector<std::string>& taxIds, const CloudFileList& files) const
{
    std::vector<std::string> queued;
    bool noticed = false;
    std::string folder;
    for (const std::string& taxId : taxIds) {
        const std::string diskName = taxId + ".zip";
        if (files.FindByName(diskName)
            || !platform::DirExists(platform::JoinPath(m_certRoot, certs::OneName(taxId))))
            continue;
        if (!noticed) {
            noticed = true;
            if (m_notice)
                m_notice();
            folder = ArchiveFolder();
        }
        const std::string archive = platform::JoinPath(folder, certs::OneName(taxId) + ".zip");
        if (certs::BackupCerts(archive, m_certRoot, { taxId }) == 0 && m_addUpload(archive, diskName) >= 1)
            queued.push_back(diskName);
    }
    return queued;
}

std::string CertCloudBackup::ArchiveFolder() const
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(m_tempDir) / "velmora-certbackup";
    std::error_code ec;
    fs::create_directory(folder, ec);
    // Certificate files must not be readable by others: an existing folder counts only when it is a real
    // folder whose rights this user may set, that is its own.
    if (!ec && !m_tempDir.empty() && fs::is_directory(fs::symlink_status(folder, ec))) {
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
        if (!ec)
            return folder.string();
    }
    return m_certRoot;
}

} // namespace clouddisk
