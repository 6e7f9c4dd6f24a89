// Element names and the field table of VoucherRecord.
#include "VoucherRecord.h"

namespace voucher {

// Name i belongs to field i of Fields(). ReadRecord pairs the two by index, so both lists must
// keep the same order.
const std::array<const char*, VoucherRecord::kFieldCount> kVoucherElementNames = {
    "SPHM",
    "NSRSBH",
    "NSRMC",
    "NSRSWJGDM",
    "NSRSWJGMC",
    "SSSQ_Q",
    "SSSQ_Z",
    "SL",
    "KSSL",
    "JKSJ",
    "SJJE",
    "ZSXMDM",
    "ZSXMMC",
    "ZSPMDM",
    "ZSPMMC",
    "JYLXDM",
    "JYLXMC",
    "PZZLDM",
    "PZZLMC",
    "YHZH",
    "BZ",
    "WSPZH",
    "ZSSWJGDM",
    "ZSSWJGMC",
    "WSZKJSJ",
};

std::array<std::span<char>, VoucherRecord::kFieldCount> VoucherRecord::Fields()
{
    // Each array becomes a span of its full size with the terminator, 33 for SPHM.
    return { SPHM, NSRSBH, NSRMC, NSRSWJGDM, NSRSWJGMC, SSSQ_Q, SSSQ_Z, SL, KSSL, JKSJ, SJJE, ZSXMDM, ZSXMMC,
        ZSPMDM, ZSPMMC, JYLXDM, JYLXMC, PZZLDM, PZZLMC, YHZH, BZ, WSPZH, ZSSWJGDM, ZSSWJGMC, WSZKJSJ };
}

} // namespace voucher
