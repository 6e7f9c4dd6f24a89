// Voucher secrets from config.ini's [Settings].
#include "VoucherSettings.h"

#include "config/Settings.h"

namespace voucher {

std::string VoucherAccessPassword()
{
    return ReadSetting(setting::kVoucherPassword);
}

std::string ServiceKeyY()
{
    return ReadSetting(setting::kDesKeyY);
}

} // namespace voucher
