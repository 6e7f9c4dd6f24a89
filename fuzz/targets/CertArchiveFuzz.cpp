// The downloaded archive unpacked in memory: the four set files in their order, each within the limit.
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTargets.h"

#include "certs/CertFolders.h"
#include "certs/CertSetUnpack.h"

#include <cstring>

namespace fuzz {

int FuzzCertArchive(const std::uint8_t* data, std::size_t size)
{
    const std::string archive = InputText(data, size);
    std::size_t stored = 0;
    const bool unpacked = certs::UnpackCertSet(archive, [&](const char* name, const std::string& bytes) {
        FUZZ_CHECK(stored < certs::kCertSetFiles.size());
        FUZZ_CHECK(std::strcmp(name, certs::kCertSetFiles[stored]) == 0);
        FUZZ_CHECK(bytes.size() <= certs::kMaxEntryBytes);
        ++stored;
        return true;
    });
    FUZZ_CHECK(unpacked == (stored == certs::kCertSetFiles.size()));
    return 0;
}

} // namespace fuzz
