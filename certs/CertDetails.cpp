// Detail and expiry texts of the certificate page.
#include "CertDetails.h"

#include <algorithm>

namespace certs {
namespace {

constexpr const char* kTaxCaption = "企业税号：";
constexpr const char* kSignCaption = "签名证书 有效期：";
constexpr const char* kEncCaption = "加密证书 有效期：";
constexpr const char* kTypeCaption = "证书类型：";

} // namespace

CertDetailLines DetailCaptions()
{
    return { kTaxCaption, kSignCaption, kEncCaption, kTypeCaption };
}

std::string ValidityDate(const std::string& text)
{
    // Texts shorter than ten characters are kept whole. Otherwise only the "Y-M-D" prefix remains,
    // and its dashes become dots.
    std::string date = text.substr(0, std::min<std::size_t>(10, text.size()));
    std::replace(date.begin(), date.end(), '-', '.');
    return date;
}

CertDetailLines DescribeCert(const Cert& cert)
{
    // The sign and encryption lines share this one range, because Cert holds a single
    // validFrom/validTo.
    const std::string validity = ValidityDate(cert.validFrom) + "--" + ValidityDate(cert.validTo);
    return {
        kTaxCaption + cert.taxId,
        kSignCaption + validity,
        kEncCaption + validity,
        std::string(kTypeCaption) + (cert.certType == Cert::USBKEY_CERT ? "USBKey证书" : "文件证书"),
    };
}

std::string ExpiryLineText(const Cert& cert, const CertExpiry& expiry)
{
    const bool key = cert.certType == Cert::USBKEY_CERT;
    // UNKNOWN and VALID reach the default and give an empty line. For EXPIRING, 0 days left says
    // it expires today, and 5 gives "还有 5 天过期".
    switch (expiry.state) {
    case CertExpiry::State::EXPIRED:
        return key ? "您的证书已过期，请延期USBKey！" : "您的证书已过期，请申请新证书！";
    case CertExpiry::State::EXPIRING: {
        const std::string when
            = expiry.daysLeft == 0 ? "将于今天过期" : "还有 " + std::to_string(expiry.daysLeft) + " 天过期";
        return "您的证书" + when + (key ? "，请及时延期USBKey。" : "，请及时申请新证书。");
    }
    default:
        return {};
    }
}

} // namespace certs
