// File digests read in pieces through crypto's MD5.
#include "FileMd5.h"

#include "crypto/Hex.h"
#include "crypto/Md5.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace clouddisk {

std::optional<std::string> FileMd5(const std::string& path)
{
    // The fclose deleter closes the file on every return path.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
        return std::nullopt;
    crypto::Md5 md5;
    // Reads in 64 KiB pieces, so a large file is never held in memory whole.
    std::vector<char> buffer(1 << 16);
    std::size_t n;
    // fread returns 0 both at end of file and on error; ferror below tells the two apart.
    while ((n = std::fread(buffer.data(), 1, buffer.size(), file.get())) > 0)
        md5.Update(std::string_view(buffer.data(), n));
    if (std::ferror(file.get()))
        return std::nullopt;
    // An empty file still reaches Final and gets the digest of no bytes.
    const std::optional<std::string> digest = md5.Final();
    if (!digest)
        return std::nullopt;
    // Lower-case hex of the digest bytes, 32 digits for MD5.
    return crypto::HexEncode(*digest, crypto::HexCase::LOWER);
}

} // namespace clouddisk
