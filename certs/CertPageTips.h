// The message boxes of the certificate page: what each one says and which buttons it offers.
#pragma once

#include "framework/types/TipContent.h"

#include <optional>
#include <string>

namespace certs {

// "确认删除" / "退  出"; only the first button confirms.
TipContent DeleteQuestion(const std::string& companyName);
TipContent DeleteResult(int result, const std::string& companyName);
TipContent PinChanged(const std::string& companyName);
// The outcome of CertPage::Backup: a box for every outcome but success (0), which shows none.
std::optional<TipContent> BackupResult(int result);
// After an import dialog ended with OK: "继续导入证书" opens it again.
TipContent ImportAgainQuestion();

} // namespace certs
