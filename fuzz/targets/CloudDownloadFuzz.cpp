// The cloud disk's download reply for the first whole piece of a file: form decoding, JSON, the offset
// check, Base64 and DES with key N.
#include "fuzz/CloudReplyService.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTargets.h"

namespace fuzz {

int FuzzCloudDownload(const std::uint8_t* data, std::size_t size)
{
    // The enciphered bytes of one piece: 10239 plain bytes and their padding.
    constexpr std::int64_t kPieceEnd = 10239;
    static CloudReplyService cloud;
    cloud.poster.SetReply(InputText(data, size));
    std::string plain;
    const int result = cloud.service.DownloadPiece("13800138000", "1", 0, kPieceEnd, plain);
    FUZZ_CHECK(result == 1 || result == -1);
    if (result == 1)
        FUZZ_CHECK(static_cast<std::int64_t>(plain.size()) <= kPieceEnd + 1);
    return 0;
}

} // namespace fuzz
