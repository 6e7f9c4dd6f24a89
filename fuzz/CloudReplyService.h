// The cloud requests over a transport that answers every one with the fuzz input.
#pragma once

#include "clouddisk/tests/ReplyPoster.h"

#include "clouddisk/CloudFileList.h"
#include "clouddisk/CloudService.h"
#include "config/ParamConfig.h"

namespace fuzz {

struct CloudReplyService {
    const ParamConfig config {};
    clouddisk::testfiles::ReplyPoster poster;
    clouddisk::CloudFileList files;
    clouddisk::CloudService service { config, poster, files };
};

} // namespace fuzz
