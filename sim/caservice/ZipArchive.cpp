// Building a ZIP archive in memory through minizip's file functions.
#include "ZipArchive.h"

#include <minizip/zip.h>

#include <algorithm>
#include <cstring>

namespace caservice {
namespace {

// The archive's bytes and the write position, as minizip's "file".
struct MemoryFile {
    std::string bytes;
    // The offset at which minizip reads and writes next. A seek may place it past the end of
    // bytes, and the next Write then grows the string, filling the gap with zero bytes.
    std::size_t position = 0;
};

// Ignores the name and mode and returns the MemoryFile given as opaque, so the stream argument of
// every other callback is that same object.
voidpf Open(voidpf opaque, const void*, int)
{
    return opaque;
}

uLong Read(voidpf, voidpf stream, void* buffer, uLong size)
{
    auto* file = static_cast<MemoryFile*>(stream);
    // Copies only what lies between the position and the end; a position at or past the end yields
    // 0 bytes.
    const std::size_t count
        = std::min<std::size_t>(size, file->bytes.size() - std::min(file->position, file->bytes.size()));
    std::memcpy(buffer, file->bytes.data() + file->position, count);
    file->position += count;
    return static_cast<uLong>(count);
}

uLong Write(voidpf, voidpf stream, const void* buffer, uLong size)
{
    auto* file = static_cast<MemoryFile*>(stream);
    // A write after a seek back overwrites bytes in place; the string grows only when the write
    // runs past its end.
    if (file->bytes.size() < file->position + size)
        file->bytes.resize(file->position + size);
    std::memcpy(file->bytes.data() + file->position, buffer, size);
    file->position += size;
    return size;
}

ZPOS64_T Tell(voidpf, voidpf stream)
{
    return static_cast<MemoryFile*>(stream)->position;
}

long Seek(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto* file = static_cast<MemoryFile*>(stream);
    std::size_t base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR)
        base = file->position;
    else if (origin == ZLIB_FILEFUNC_SEEK_END)
        base = file->bytes.size();
    // The offset is added to the start, to the current position or to the end; the result is
    // always reported as success.
    file->position = base + static_cast<std::size_t>(offset);
    return 0;
}

int Close(voidpf, voidpf)
{
    return 0;
}

int Error(voidpf, voidpf)
{
    return 0;
}

} // namespace

std::optional<std::string> BuildZip(const std::vector<std::pair<std::string, std::string>>& entries)
{
    MemoryFile file;
    zlib_filefunc64_def functions {};
    functions.zopen64_file = Open;
    functions.zread_file = Read;
    functions.zwrite_file = Write;
    functions.ztell64_file = Tell;
    functions.zseek64_file = Seek;
    functions.zclose_file = Close;
    functions.zerror_file = Error;
    functions.opaque = &file;
    // The name only reaches Open, which ignores it. APPEND_STATUS_CREATE starts a new archive in
    // the empty MemoryFile.
    zipFile zip = zipOpen2_64("memory", APPEND_STATUS_CREATE, nullptr, &functions);
    if (!zip)
        return std::nullopt;
    bool ok = true;
    for (const auto& [name, content] : entries) {
        // A zeroed zip_fileinfo leaves each entry's date fields and attributes at zero.
        zip_fileinfo info {};
        ok = zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                 Z_DEFAULT_COMPRESSION, 0)
                == ZIP_OK
            && zipWriteInFileInZip(zip, content.data(), static_cast<unsigned>(content.size())) == ZIP_OK
            && zipCloseFileInZip(zip) == ZIP_OK;
        if (!ok)
            break;
    }
    // zipClose runs even after a failed entry so minizip releases its state; the bytes are
    // returned only when every step and the close succeeded.
    ok = zipClose(zip, nullptr) == ZIP_OK && ok;
    if (!ok)
        return std::nullopt;
    return std::move(file.bytes);
}

} // namespace caservice
