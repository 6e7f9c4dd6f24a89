// The cloud disk's file list reply: the space texts and one entry per element of "failForms".
#include "fuzz/CloudReplyService.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTargets.h"

namespace fuzz {

int FuzzCloudFileList(const std::uint8_t* data, std::size_t size)
{
    static CloudReplyService cloud;
    cloud.poster.SetReply(InputText(data, size));
    clouddisk::FileListBlock block;
    const int result = cloud.service.RequestWholeList("13800138000", block);
    FUZZ_CHECK(result == (size == 0 ? -1 : 0));
    FUZZ_CHECK(block.count == cloud.files.Count());
    FUZZ_CHECK(block.canUse == cloud.files.CanUse() && block.alreUse == cloud.files.AlreUse());
    for (const CYPFile& file : cloud.files.Entries())
        FUZZ_CHECK(file.flag == 0);
    return 0;
}

} // namespace fuzz
