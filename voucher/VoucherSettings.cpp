// Voucher secrets from config.ini's [Settings].
#include "VoucherSettings.h"

#include "shell/config/Settings.h"

namespace voucher {

std::string VoucherAccessPassword()
{
    return ReadSetting("VoucherPassword", "Kq7wPzR2mXb9TfLc4NvHs8DjYe3A");
}

std::string ServiceKeyY()
{
    return ReadSetting("DesKeyY", "QW&VB-MXPN");
}

} // namespace voucher
