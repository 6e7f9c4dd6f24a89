// The download dialog's message for each result code of the download.
#pragma once

#include "framework/types/TipContent.h"

namespace certs {

// Titled "下载新证书" with the single button "确  认"; codes outside -1..-13 give "下载证书错误！".
TipContent CertDownTip(int code);

} // namespace certs
