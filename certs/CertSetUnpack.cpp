// Reading the set files with minizip over the archive's bytes.
#include "CertSetUnpack.h"

#include "certs/CertFolders.h"

#include <unzip.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

namespace certs {
namespace {

// Passed as unzLocateFile's case-sensitivity argument, so a stored encCert.CER still matches
// EncCert.cer.
constexpr int kCaseInsensitive = 2;

// The archive's bytes and the read position, as minizip's "file".
struct MemoryFile {
    // Only a view: the archive handed to UnpackCertSet must outlive every minizip call on it.
    std::string_view bytes;
    // Stays within 0..bytes.size(), because Read advances by at most what remains and Seek refuses
    // any target past the end.
    std::size_t position = 0;
};

voidpf Open(voidpf opaque, const void*, int)
{
    // Hands the MemoryFile set as opaque to every later callback as its stream; the name and mode
    // are ignored.
    return opaque;
}

uLong Read(voidpf, voidpf stream, void* buffer, uLong size)
{
    auto* file = static_cast<MemoryFile*>(stream);
    // Clamps the request to the bytes left. For example, 100 bytes at position 90 with a request
    // of 64 copies 10, and at the end it copies 0.
    const std::size_t count = std::min<std::size_t>(size, file->bytes.size() - file->position);
    std::memcpy(buffer, file->bytes.data() + file->position, count);
    file->position += count;
    return static_cast<uLong>(count);
}

uLong Write(voidpf, voidpf, const void*, uLong)
{
    // The archive is only read, so a write never takes any bytes.
    return 0;
}

ZPOS64_T Tell(voidpf, voidpf stream)
{
    return static_cast<MemoryFile*>(stream)->position;
}

// Positions outside the bytes are refused, so reads never start past the end.
long Seek(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto* file = static_cast<MemoryFile*>(stream);
    ZPOS64_T base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR)
        base = file->position;
    else if (origin == ZLIB_FILEFUNC_SEEK_END)
        base = file->bytes.size();
    // Compares against the room left after base, so the sum is never formed out of range. For
    // example, with 1000 bytes, SEEK_END with offset 0 is accepted and offset 1 answers -1.
    if (offset > file->bytes.size() - base)
        return -1;
    file->position = static_cast<std::size_t>(base + offset);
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

struct UnzipClose {
    // Lets the unique_ptr in UnpackCertSet close the archive on every return path.
    void operator()(void* zip) const { unzClose(zip); }
};

std::optional<std::string> ReadCurrentEntry(unzFile zip)
{
    unz_file_info64 info {};
    // The declared size is checked before the entry is opened, so an entry declared too large is
    // refused without inflating anything.
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK
        || info.uncompressed_size > kMaxEntryBytes || unzOpenCurrentFile(zip) != UNZ_OK)
        return std::nullopt;
    std::string bytes;
    char piece[8192];
    int read = 0;
    // The loop also stops once the collected bytes pass kMaxEntryBytes, so the limit holds even
    // when the data outgrows the declared size; such an entry fails in the check below.
    while ((read = unzReadCurrentFile(zip, piece, sizeof piece)) > 0 && bytes.size() <= kMaxEntryBytes)
        bytes.append(piece, static_cast<std::size_t>(read));
    // Close checks the CRC once the whole entry was read.
    const bool ok = read == 0 && unzCloseCurrentFile(zip) == UNZ_OK && bytes.size() <= kMaxEntryBytes;
    if (!ok)
        return std::nullopt;
    return bytes;
}

} // namespace

bool UnpackCertSet(std::string_view archive, const CertSetStore& store)
{
    // Declared before zip, so unzClose runs while the MemoryFile is still alive.
    MemoryFile file { archive, 0 };
    zlib_filefunc64_def functions {};
    functions.zopen64_file = Open;
    functions.zread_file = Read;
    functions.zwrite_file = Write;
    functions.ztell64_file = Tell;
    functions.zseek64_file = Seek;
    functions.zclose_file = Close;
    functions.zerror_file = Error;
    functions.opaque = &file;
    // The name is never used, since Open returns opaque.
    std::unique_ptr<void, UnzipClose> zip(unzOpen2_64("archive", &functions));
    // A failed unzGoToFirstFile covers an archive with no entries.
    if (!zip || unzGoToFirstFile(zip.get()) != UNZ_OK)
        return false;
    // Files already passed to store stay stored when a later name is missing or refused.
    for (const char* name : kCertSetFiles) {
        // On success the found entry becomes current, which is the entry ReadCurrentEntry reads.
        if (unzLocateFile(zip.get(), name, kCaseInsensitive) != UNZ_OK)
            return false;
        std::optional<std::string> bytes = ReadCurrentEntry(zip.get());
        if (!bytes || !store(name, *bytes))
            return false;
    }
    return true;
}

} // namespace certs
