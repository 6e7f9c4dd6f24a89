// The texts the certificate page shows for one certificate: four detail lines and the expiry line.
#pragma once

#include "certs/Cert.h"
#include "certs/CertExpiry.h"

#include <string>

namespace certs {

struct CertDetailLines {
    std::string taxLine; // "企业税号：" + taxId
    std::string signLine; // "签名证书 有效期：" + validity
    std::string encLine; // "加密证书 有效期：" + the same validity
    std::string typeLine; // "证书类型：" + the type's name
};

// The four captions alone (a row the table does not hold).
CertDetailLines DetailCaptions();
CertDetailLines DescribeCert(const Cert& cert);
// The first 10 characters of a validity text with every "-" turned into ".".
std::string ValidityDate(const std::string& text);

// The expiry line: the expired warning, or the reminder of an expiring certificate; empty otherwise.
std::string ExpiryLineText(const Cert& cert, const CertExpiry& expiry);
// Placed in the expiry line and hidden while the page holds no certificate.
inline constexpr const char* kNoCertificateLine = "系统未检测到您本机安装证书，请申请新证书或导入旧证书！";
inline constexpr const char* kCloudOpenLine = "您已开通云服务，可直接使用安全云盘。";

} // namespace certs
