// The password dialog's checks of its three entries, before the control is asked.
#pragma once

#include "framework/types/TipContent.h"

#include <optional>
#include <string>

namespace certs {

// In this order: one entry empty, new and confirmation differ, the new one is not 8 characters long, it holds
// a character other than 0 to 9. The text of the first failing check, or std::nullopt when all pass. The
// current password's form is the control's affair.
std::optional<std::string> CheckPinEntries(
    const std::string& current, const std::string& newPin, const std::string& confirmation);

// A box of the password dialog: titled "修改密码", the single button "确  认".
TipContent PinTip(const std::string& message);

} // namespace certs
