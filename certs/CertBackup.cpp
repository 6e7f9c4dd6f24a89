// Backup of certificate folders into a ZIP archive.
#include "CertBackup.h"

#include "certs/CertFolders.h"
#include "platform/FileIo.h"
#include "platform/Paths.h"

#include <zip.h>

#include <filesystem>
#include <optional>

namespace fs = std::filesystem;

namespace certs {
namespace {

// Byte limit handed to ReadFileNoFollow for each file; when that read gives no result, AddFile
// fails and so does the whole backup.
constexpr std::size_t kMaxBackupFileBytes = 64 << 20;

bool AddFile(zipFile zip, const std::string& entryName, const std::string& path)
{
    std::optional<std::string> bytes = platform::ReadFileNoFollow(path, kMaxBackupFileBytes);
    if (!bytes)
        return false;
    zip_fileinfo info {};
    // The last argument asks for a zip64 entry only when the content reaches 0xffffffff bytes.
    if (zipOpenNewFileInZip64(zip, entryName.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
            Z_DEFAULT_COMPRESSION, bytes->size() >= 0xffffffffu)
        != ZIP_OK)
        return false;
    // The entry is closed even after a failed write, so zipCloseFileInZip always pairs with the
    // open; either failure makes the result false.
    const bool written
        = zipWriteInFileInZip(zip, bytes->data(), static_cast<unsigned>(bytes->size())) == ZIP_OK;
    return zipCloseFileInZip(zip) == ZIP_OK && written;
}

bool AddFolder(zipFile zip, const std::string& entryPrefix, const std::string& folder)
{
    std::error_code ec;
    // Iteration stops at the first error, and that error left in ec makes the function return
    // false.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        // Links are tested before the type, so neither linked files nor linked folders are
        // archived. An entry whose type cannot be read is neither a folder nor a regular file and
        // is skipped.
        if (it->is_symlink(typeError))
            continue;
        const std::string name = it->path().filename().string();
        const std::string entry = entryPrefix + "/" + name;
        if (it->is_directory(typeError)) {
            // Recursion extends the prefix, so a file in a subfolder becomes "taxnumber/sub/file".
            if (!AddFolder(zip, entry, it->path().string()))
                return false;
        } else if (it->is_regular_file(typeError) && !AddFile(zip, entry, it->path().string())) {
            return false;
        }
    }
    return !ec;
}

} // namespace

int BackupCerts(
    const std::string& zipPath, const std::string& certRoot, const std::vector<std::string>& taxIds)
{
    if (zipPath.empty())
        return -1;
    if (taxIds.empty())
        return -2;
    // APPEND_STATUS_CREATE starts a new archive at zipPath.
    zipFile zip = zipOpen64(zipPath.c_str(), APPEND_STATUS_CREATE);
    if (!zip)
        return -3;
    bool ok = true;
    for (const std::string& taxId : taxIds) {
        const std::string name = OneName(taxId);
        const std::string folder = platform::JoinPath(certRoot, name);
        // Because of `ok &&`, no further folders are added after the first failure. A tax number
        // without a folder counts as success.
        ok = ok && (!platform::DirExists(folder) || AddFolder(zip, name, folder));
    }
    // zipClose runs even after a failure, so the handle is released. A failed close also gives -3.
    ok = zipClose(zip, nullptr) == ZIP_OK && ok;
    return ok ? 0 : -3;
}

} // namespace certs
