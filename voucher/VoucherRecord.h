// VoucherRecord: one voucher line, 25 fixed-width fields named after the reply's XML elements.
#pragma once

#include <array>
#include <span>

namespace voucher {

struct VoucherRecord {
    static constexpr int kFieldCount = 25;

    // Each width is the specified byte width plus the terminating zero.
    char SPHM[32 + 1];
    char NSRSBH[32 + 1];
    char NSRMC[64 + 1];
    char NSRSWJGDM[64 + 1];
    char NSRSWJGMC[64 + 1];
    char SSSQ_Q[10 + 1];
    char SSSQ_Z[10 + 1];
    char SL[10 + 1];
    char KSSL[10 + 1];
    char JKSJ[12 + 1];
    char SJJE[10 + 1];
    char ZSXMDM[32 + 1];
    char ZSXMMC[32 + 1];
    char ZSPMDM[32 + 1];
    char ZSPMMC[32 + 1];
    char JYLXDM[32 + 1];
    char JYLXMC[32 + 1];
    char PZZLDM[32 + 1];
    char PZZLMC[32 + 1];
    char YHZH[32 + 1];
    char BZ[64 + 1];
    char WSPZH[32 + 1];
    char ZSSWJGDM[32 + 1];
    char ZSSWJGMC[32 + 1];
    char WSZKJSJ[12 + 1];

    // The fields in element order, each with its full size (terminator included).
    std::array<std::span<char>, kFieldCount> Fields();
};

// Element names in the order of the record's fields.
extern const std::array<const char*, VoucherRecord::kFieldCount> kVoucherElementNames;

} // namespace voucher
