// The guide's search rules.
#include "guide/GuideSearchRules.h"

namespace guide {

std::string GuideSearchEndStatus(std::size_t found)
{
    // For example, a count of 3 gives "自动搜索完成,搜索到3张证书!".
    return "自动搜索完成,搜索到" + std::to_string(found) + "张证书!";
}

certs::CertSearchRules GuideSearchRules()
{
    using namespace std::chrono_literals;
    // The designated initialisers must follow the member order of CertSearchRules; any member not
    // named keeps its default.
    return { .offerNvcaFolder = true,
        .nvcaPause = 1s,
        .walkDrives = false,
        .duplicatesByPathOnly = true,
        .endStatus = GuideSearchEndStatus };
}

} // namespace guide
