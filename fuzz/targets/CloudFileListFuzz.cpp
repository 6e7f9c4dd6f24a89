// The cloud disk's file list reply: the space texts and one entry per element of "failForms".
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTargets.h"
#include "fuzz/ReplyPoster.h"

#include "clouddisk/CloudFileList.h"
#include "clouddisk/CloudService.h"
#include "config/ParamConfig.h"

namespace fuzz {

int FuzzCloudFileList(const std::uint8_t* data, std::size_t size)
{
    static const ParamConfig config;
    static ReplyPoster poster;
    static clouddisk::CloudFileList files;
    static clouddisk::CloudService service(config, poster, files);
    poster.SetReply(InputText(data, size));
    clouddisk::FileListBlock block;
    const int result = service.RequestWholeList("13800138000", block);
    FUZZ_CHECK(result == (size == 0 ? -1 : 0));
    FUZZ_CHECK(block.count == files.Count());
    FUZZ_CHECK(block.canUse == files.CanUse() && block.alreUse == files.AlreUse());
    for (const CYPFile& file : files.Entries())
        FUZZ_CHECK(file.flag == 0);
    return 0;
}

} // namespace fuzz
