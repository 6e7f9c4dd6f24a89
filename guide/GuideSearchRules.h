// How the guide's search differs from the certificate page's: NVCA folders only, duplicates by path.
#pragma once

#include "certs/CertSearch.h"

#include <cstddef>
#include <string>

namespace guide {

// "自动搜索完成,搜索到%d张证书!"
std::string GuideSearchEndStatus(std::size_t found);

// The fake path, then for each drive root its NVCA folder (shown, one second's wait, the folder itself and
// its subfolders offered); no walk of whole drives; only an equal path is a duplicate.
certs::CertSearchRules GuideSearchRules();

} // namespace guide
