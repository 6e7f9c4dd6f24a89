// Extraction of the four set files from a ZIP archive.
#include "CertArchive.h"

#include "certs/CertFolders.h"
#include "platform/FileIo.h"
#include "platform/Paths.h"

#include <unzip.h>

#include <memory>
#include <optional>

namespace certs {
namespace {

constexpr int kCaseInsensitive = 2;

struct UnzipClose {
    void operator()(void* zip) const { unzClose(zip); }
};

std::optional<std::string> ReadCurrentEntry(unzFile zip)
{
    unz_file_info64 info {};
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK
        || info.uncompressed_size > kMaxEntryBytes || unzOpenCurrentFile(zip) != UNZ_OK)
        return std::nullopt;
    std::string bytes;
    char piece[8192];
    int read = 0;
    while ((read = unzReadCurrentFile(zip, piece, sizeof piece)) > 0 && bytes.size() <= kMaxEntryBytes)
        bytes.append(piece, static_cast<std::size_t>(read));
    // Close checks the CRC once the whole entry was read.
    const bool ok = read == 0 && unzCloseCurrentFile(zip) == UNZ_OK && bytes.size() <= kMaxEntryBytes;
    if (!ok)
        return std::nullopt;
    return bytes;
}

} // namespace

bool ExtractCertSet(const std::string& zipPath, const std::string& folder)
{
    std::unique_ptr<void, UnzipClose> zip(unzOpen64(zipPath.c_str()));
    if (!zip || unzGoToFirstFile(zip.get()) != UNZ_OK)
        return false;
    for (const char* name : kCertSetFiles) {
        if (unzLocateFile(zip.get(), name, kCaseInsensitive) != UNZ_OK)
            return false;
        std::optional<std::string> bytes = ReadCurrentEntry(zip.get());
        if (!bytes || !platform::ReplaceSecretFile(platform::JoinPath(folder, name), *bytes))
            return false;
    }
    return true;
}

} // namespace certs
